/*
 * Forms the base of the module's dialogs: it builds the shared button row and replacement field,
 * loads the TIniOut settings before exec and saves them as the dialog closes. settingsOpen_ links
 * showModal to done, so settings are saved only after a load and at most once per show. cancelled_
 * and running_ let a run over files see Zrušiť or a closed window.
 */
#include "ModuleDialog.h"

#include "HostDir.h"

#include "MessageBox.h"
#include "iniout/IniFile.h"
#include "iniout/TIniOut.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellory {

ModuleDialog::ModuleDialog(QWidget* owner, const QString& name, const QString& caption,
                           const QString& settingsName, const QStringList& settingItems)
    : QDialog(owner), settings_(new TIniOut(this)) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    settings_->setObjectName(settingsName);
    settings_->setItems(settingItems);
}

ModuleDialog::Buttons ModuleDialog::makeButtons(const char* saveName, const char* cancelName) {
    auto* save = named(new QPushButton(QStringLiteral("Uložiť"), this), saveName);
    auto* cancel = named(new QPushButton(QStringLiteral("Zrušiť"), this), cancelName);
    save->setDefault(true);
    cancelButton_ = cancel;
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addWidget(cancel);
    return {save, cancel, row};
}

ModuleDialog::ReplacementField ModuleDialog::makeReplacementField(QWidget* parent) {
    auto* label = named(
        new QLabel(QStringLiteral("Nedovolené znaky v názve súboru nahradiť :"), parent), "Label3");
    auto* edit = named(new QLineEdit(QStringLiteral("_"), parent), "nz");
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit);
    return {label, edit, row};
}

void ModuleDialog::refuseNamingData() {
    platform::messageBox(
        QStringLiteral("Skontrolujte prosím správnosť údajov pre pomenovanie súborov."), QString(),
        platform::MB_OK | platform::MB_ICONERROR, this);
}

int ModuleDialog::showModal() {
    // A fixed-size constraint keeps the window at its layout's size hint.
    if (QLayout* l = layout())
        l->setSizeConstraint(QLayout::SetFixedSize);
    settings_->setFileName(settingsFile());
    settings_->Load();
    settingsLoaded();
    settingsOpen_ = true;
    return exec();
}

void ModuleDialog::done(int result) {
    // done runs for accept, reject and cancel alike; the flag is cleared first so a second done
    // saves nothing.
    if (settingsOpen_) {
        settingsOpen_ = false;
        // A failing save shows in the module's box, and the dialog still closes.
        guarded([this] { saveSettings(); });
    }
    QDialog::done(result);
}

void ModuleDialog::cancel() {
    cancelled_ = true;
    QDialog::reject();
}

void ModuleDialog::reject() {
    // Outside a run the close box only closes and cancelled() stays false, unlike Zrušiť.
    if (running_)
        cancelled_ = true;
    QDialog::reject();
}

void ModuleDialog::saveSettings() {
    bool written = true;
    try {
        writeOwnSettings();
    } catch (const EIniFileException&) {
        // The items are still saved when the dialog's own settings fail, and the box below then
        // reports the file.
        written = false;
    }
    settings_->Save();
    // The store passes a failed save over; writing the file once more tells whether it can
    // be written at all (a program folder without write access, a folder in the file's place).
    IniFile check;
    if (!written || !check.load(settings_->FileName()) || !check.save())
        platform::messageBox(
            QStringLiteral("Nastavenia sa nedajú uložiť do súboru ") + settings_->FileName() + u'.',
            QStringLiteral("Chyba zápisu na disk"), platform::MB_OK | platform::MB_ICONERROR, this);
}

void ModuleDialog::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc counts, and only after makeButtons has set the cancel button; otherwise
    // QDialog handles the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancelButton_) {
        cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pellory
