// The main window's module menus and tool bar: every enabled operation of the module table as
// an item of "&Nástroje", of the list's pop-up "&Nástroje" and as a button of ToolBar.
#include "list/ListText.h"
#include "look/Pictures.h"
#include "mainwindow/PlainText.h"
#include "mainwindow/TF1.h"
#include "modulehost/ModuleHost.h"
#include "modulehost/ModuleTable.h"
#include "program/Program.h"

#include "MessageBox.h"
#include "ModuleInfo.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolBar>

#include <utility>

namespace {

// Module texts are plain text: an "&" is no mnemonic, and a tab or line break would cut the
// caption (a tab starts QMenu's short cut column).
QString menuCaption(const QString& text) {
    // Each control character becomes a space and each "&" is doubled, so "A&B\tC" turns into "A&&B
    // C", which the menu shows as "A&B C".
    QString caption = text;
    for (QChar& c : caption) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Removes and frees the actions of a menu or bar from position `first` on.
void dropActions(QWidget* owner, int first) {
    // The list is copied before the loop because removing an action changes owner->actions(); the
    // copy keeps the indices steady while the actions are removed and freed.
    const QList<QAction*> actions = owner->actions();
    for (qsizetype i = first; i < actions.size(); ++i) {
        owner->removeAction(actions[i]);
        delete actions[i];
    }
}

} // namespace

void TF1::connectModuleCommands() {
    toolsMenu_->menuAction()->setStatusTip(QStringLiteral("Nástroje"));
    connect(toolsAction_, &QAction::triggered, this, &TF1::ToolsXExecute);
    // The menus and buttons follow each change the host's installations make.
    connect(&program_.modules(), &ModuleHost::changed, this, [this] {
        // While a module click is handled, the rebuild is only marked; ClickToolBtn runs it once
        // the click has ended.
        if (moduleClick_)
            menusStale_ = true;
        else
            MenuTool();
    });
}

void TF1::Detach(ModuleManager* manager) {
    // Only the registered manager clears the pointer, so a different manager's detaching leaves a
    // later registration in place.
    if (moduleManager_ == manager)
        moduleManager_ = nullptr;
}

bool TF1::ModuleCommandsRefused() const {
    return list_.busy() || program_.modules().Running() || (fileJobs_ && fileJobs_->JobRunning());
}

void TF1::MenuTool() {
    // Module icons were appended after the base pictures, so cutting back to baseImageCount_ drops
    // them; with 10 base pictures, the first module icon added below gets index 10.
    images_.truncate(baseImageCount_);
    // The menus keep their first two actions; the module bar loses all of its buttons.
    dropActions(toolsMenu_, 2);
    dropActions(toolsPopup_, 2);
    dropActions(moduleBar_, 0);

    const ModuleTable table(program_.moduleTable());
    if (table.rowCount() == 0) {
        moduleBarItem_->setVisible(false);
        return;
    }
    moduleBarItem_->setVisible(true);
    const QColor buttonFace = palette().color(QPalette::Button);
    // Paths whose operations are still being listed; their buttons and items are built disabled.
    const QStringList pending = program_.modules().Pending();
    for (int row = 0; row < table.rowCount(); ++row) {
        if (!table.enabled(row))
            continue;
        const bool listed = !pending.contains(table.path(row));
        // GetOthersIcon appends on success, so the new picture is the last one; otherwise the
        // shared module picture is used.
        const int image = GetOthersIcon(table.path(row), table.iconIndex(row), buttonFace, images_)
                              ? images_.count() - 1
                              : int(pictures::Module);
        const QString title = table.cell(row, ModuleTable::ProcTitle);
        const QString description = table.cell(row, ModuleTable::Description);

        auto* button = new QAction(images_.icon(image), menuCaption(title), moduleBar_);
        button->setToolTip(plainToolTip(title + QLatin1Char('\n') + description));
        button->setStatusTip(description);
        // The data is the row in the whole table, disabled rows included, which runModuleOperation
        // hands to the host's Run.
        button->setData(row);
        button->setProperty("ImageIndex", image);
        button->setEnabled(listed);
        connect(button, &QAction::triggered, this, [this, button] { ClickToolBtn(button); });
        moduleBar_->addAction(button);

        // The same row is added to both menus, each as a separate action owned by its menu, so
        // dropActions frees them with their menu's other items.
        for (QMenu* menu : {toolsMenu_, toolsPopup_}) {
            auto* item = new QAction(images_.icon(image), menuCaption(title), menu);
            item->setStatusTip(description);
            item->setData(row);
            item->setProperty("ImageIndex", image);
            item->setEnabled(listed);
            connect(item, &QAction::triggered, this, [this, item] { ClickToolBtn(item); });
            menu->addAction(item);
        }
    }
}

QStringList TF1::SelectedPaths() const {
    return listView_->model()->pathsOfLines(listView_->selectedLines());
}

void TF1::ClickToolBtn(QAction* sender) {
    {
        // The rollback puts moduleClick_ back to its earlier value however runModuleOperation
        // returns.
        const QScopedValueRollback<bool> clicking(moduleClick_, true);
        runModuleOperation(sender);
    }
    // After the click's handlers are done with its action.
    if (std::exchange(menusStale_, false))
        QMetaObject::invokeMethod(this, &TF1::MenuTool, Qt::QueuedConnection);
}

void TF1::runModuleOperation(QAction* sender) {
    if (!sender || ModuleCommandsRefused() || !moduleManager_ || listView_->selectedCount() == 0)
        return;
    QWidget* parent = moduleManager_->OperationParent();
    const ModuleHost::Outcome outcome =
        program_.modules().Run(sender->data().toInt(), listtext::text(SelectedPaths()), parent);
    if (outcome.kind != ModuleHost::Outcome::Failed)
        return;
    QString text = QStringLiteral("Modul sa nedá spustiť. Kontaktujte autora modulu.");
    // A reason from the host is added after two carriage returns below the fixed message.
    if (!outcome.reason.isEmpty())
        text += QStringLiteral("\r\r") + outcome.reason;
    platform::messageBox(text, QStringLiteral("Spustenie modulu"),
                         platform::MB_OK | platform::MB_ICONERROR, parent);
}

void TF1::ToolsXExecute() {
    if (ModuleCommandsRefused() || !moduleManager_)
        return;
    moduleManager_->Execute();
    // The manager may have changed the table, so the menus and buttons are rebuilt after it
    // closes.
    MenuTool();
}

bool TF1::GetOthersIcon(const QString& fileName, int iconIndex, const QColor& color,
                        ImageList& imageList) {
    // A negative index means the row has no icon.
    if (iconIndex < 0)
        return false;
    const moduleinfo::Icons icons =
        moduleinfo::readIcons(QFile::encodeName(fileName).toStdString());
    if (size_t(iconIndex) >= icons.size() || icons[size_t(iconIndex)].empty())
        return false;
    const std::string& png = icons[size_t(iconIndex)];
    const QImage icon = QImage::fromData(
        QByteArrayView(reinterpret_cast<const uchar*>(png.data()), qsizetype(png.size())), "PNG");
    if (icon.isNull())
        return false;
    // The colour fills the picture first, so transparent parts of the icon show it; the icon is
    // then scaled smoothly to 16 x 16.
    QPixmap picture(16, 16);
    picture.fill(color);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, 16, 16), icon);
    painter.end();
    imageList.add(QIcon(picture));
    return true;
}
