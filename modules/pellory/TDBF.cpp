/*
 * Builds the song-list dialog: a checkable, reorderable list of fields, a separator choice, a
 * tag-version choice and a target file picked through Qt's own save dialog. The tool buttons
 * beside the list either move the current row or set every check state, and the separator radio
 * buttons only switch whether the custom separator text can be edited. Saveas keeps the picked
 * path in chosen_, copies it into Path, and preselects it on the next call. Execute only shows the
 * dialog modally and the save button only accepts it, so a run leaves behind the widgets' state
 * and the entries of kSettingItems given to ModuleDialog.
 */
#include "TDBF.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellory {

namespace {

// The first field of each entry matches an object name given below through named, so renaming a
// widget means renaming its entry to keep the match; initextstr has two entries, one for its text
// and one for its enabled state.
const QStringList kSettingItems{
    QStringLiteral("Path;Text;;DATABAZA;Path;1;0"),
    QStringLiteral("Tabulator;Checked;True;DATABAZA;tabcheck;1;0"),
    QStringLiteral("inytext;Checked;False;DATABAZA;Inytext;1;0"),
    QStringLiteral("initextstr;Text;---;DATABAZA;initextstr;1;0"),
    QStringLiteral("initextstr;Enabled;False;DATABAZA;initextstre;1;0"),
    QStringLiteral("nd;Checked;False;DATABAZA;newdat;1;0"),
    QStringLiteral("DTag;ItemIndex;0;SPOLOCNE;tag;1;0"),
};

// The captions of the list's columns, in their order.
const char16_t* const kFieldCaptions[] = {u"Názov skladby",
                                          u"Interpret",
                                          u"Album",
                                          u"Komentár",
                                          u"Rok",
                                          u"Žáner",
                                          u"Autor",
                                          u"Pôvodný interpret",
                                          u"Autorské práva",
                                          u"URL",
                                          u"Encoder",
                                          u"Číslo stopy",
                                          u"Veľkosť",
                                          u"Názov súboru"};

} // namespace

TDBF::TDBF(QWidget* owner)
    : ModuleDialog(owner, QStringLiteral("DBF"), QStringLiteral("Vytvorenie databázy skladieb"),
                   QStringLiteral("io"), kSettingItems) {
    // Each tool button is auto-raised, named and given a tooltip, and takes its icon from the
    // dialog's style, which is why this is captured.
    const auto flatButton = [this](QWidget* parent, const char* name, const char16_t* hint,
                                   QStyle::StandardPixmap icon) {
        auto* button = named(new QToolButton(parent), name);
        button->setAutoRaise(true);
        button->setToolTip(QString::fromUtf16(hint));
        button->setIcon(style()->standardIcon(icon));
        return button;
    };

    GroupBox1 =
        named(new QGroupBox(QStringLiteral(" Vyberte položky databázy v správnom poradí "), this),
              "GroupBox1");
    chlist = named(new QListWidget(GroupBox1), "chlist");
    // Each caption becomes one user-checkable row that starts unchecked; the row order is the
    // field order the user builds, which moveSelected changes and checkAll leaves alone.
    for (const char16_t* caption : kFieldCaptions) {
        auto* item = new QListWidgetItem(QString::fromUtf16(caption), chlist);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    SpeedButton2 = flatButton(GroupBox1, "SpeedButton2", u"Posunúť hore", QStyle::SP_ArrowUp);
    SpeedButton3 = flatButton(GroupBox1, "SpeedButton3", u"Posunúť dole", QStyle::SP_ArrowDown);
    CheckItAll = flatButton(GroupBox1, "CheckItAll", u"Označiť všetko", QStyle::SP_DialogYesButton);
    UnCheckItAll =
        flatButton(GroupBox1, "UnCheckItAll", u"Zrušiť označenie", QStyle::SP_DialogNoButton);
    // The step is a row offset: -1 moves the current row up one place, 1 moves it down one.
    onClick(SpeedButton2, [this] { moveSelected(-1); });
    onClick(SpeedButton3, [this] { moveSelected(1); });
    onClick(CheckItAll, [this] { checkAll(true); });
    onClick(UnCheckItAll, [this] { checkAll(false); });
    auto* fields = new QHBoxLayout(GroupBox1);
    fields->addWidget(chlist);
    auto* fieldButtons = new QVBoxLayout;
    for (QToolButton* b : {SpeedButton2, SpeedButton3, CheckItAll, UnCheckItAll})
        fieldButtons->addWidget(b);
    fieldButtons->addStretch();
    fields->addLayout(fieldButtons);

    GroupBox2 = named(new QGroupBox(QStringLiteral(" Oddeľovač "), this), "GroupBox2");
    Tabulator = named(new QRadioButton(QStringLiteral("Tabulátor"), GroupBox2), "Tabulator");
    inytext = named(new QRadioButton(QStringLiteral("Iný text"), GroupBox2), "inytext");
    initextstr = named(new QLineEdit(QStringLiteral("---"), GroupBox2), "initextstr");
    Tabulator->setChecked(true);
    initextstr->setEnabled(false);
    // Only clicked is connected, and Qt does not emit it when code calls setChecked, so a check
    // state set from code leaves initextstr's enabled state as it was.
    connect(Tabulator, &QRadioButton::clicked, this, [this] { initextstr->setEnabled(false); });
    connect(inytext, &QRadioButton::clicked, this, [this] { initextstr->setEnabled(true); });
    auto* separator = new QGridLayout(GroupBox2);
    separator->addWidget(Tabulator, 0, 0);
    separator->addWidget(inytext, 1, 0);
    separator->addWidget(initextstr, 1, 1);

    DTag = named(new QGroupBox(QStringLiteral(" Zdroj informácií "), this), "DTag");
    auto* source = new QVBoxLayout(DTag);
    // The two source radio buttons get no object names or fields; they are mutually exclusive
    // because they share DTag as parent, and ID3v1 starts checked.
    auto* fromTag1 = new QRadioButton(QStringLiteral("ID3TAG v 1.0"), DTag);
    source->addWidget(fromTag1);
    source->addWidget(new QRadioButton(QStringLiteral("ID3TAG v 2.0"), DTag));
    fromTag1->setChecked(true);

    GroupBox3 = named(new QGroupBox(QStringLiteral(" Meno súboru "), this), "GroupBox3");
    Path = named(new QLineEdit(GroupBox3), "Path");
    // The save-as button gets an empty tooltip.
    SpeedButton1 = flatButton(GroupBox3, "SpeedButton1", u"", QStyle::SP_DialogSaveButton);
    onClick(SpeedButton1, [this] { Saveas(); });
    nd = named(new QCheckBox(QStringLiteral("Nové dáta pripájať na koniec súboru"), GroupBox3),
               "nd");
    auto* target = new QGridLayout(GroupBox3);
    target->addWidget(Path, 0, 0);
    target->addWidget(SpeedButton1, 0, 1);
    target->addWidget(nd, 1, 0, 1, 2);

    // sd is created once and reused, so each Saveas call opens the same dialog object;
    // DontConfirmOverwrite lets an existing file be chosen without a question.
    sd = named(new QFileDialog(this), "sd");
    sd->setOption(QFileDialog::DontUseNativeDialog);
    sd->setOption(QFileDialog::DontConfirmOverwrite);
    sd->setAcceptMode(QFileDialog::AcceptSave);
    sd->setFileMode(QFileDialog::AnyFile);
    sd->setNameFilters(
        {QStringLiteral("Šablóna pre Excel (*.xls)"), QStringLiteral("Všetky súbory (*)")});

    const Buttons buttons = makeButtons("SaveBtn", "BitBtn2");
    SaveBtn = buttons.save;
    BitBtn2 = buttons.cancel;
    onClick(SaveBtn, [this] { SaveBtnClick(); });
    onClick(BitBtn2, [this] { reject(); });

    // GroupBox1 spans the three rows of the right-hand column, and the button row spans both
    // columns underneath.
    auto* layout = new QGridLayout(this);
    layout->addWidget(GroupBox1, 0, 0, 3, 1);
    layout->addWidget(GroupBox2, 0, 1);
    layout->addWidget(DTag, 1, 1);
    layout->addWidget(GroupBox3, 2, 1);
    layout->addLayout(buttons.row, 3, 0, 1, 2);
}

void TDBF::Execute(const QStringList& Files) {
    Q_UNUSED(Files); // the song list is not written: the files are not used
    showModal();
}

// SaveBtn is disabled before accept, so it cannot be clicked again while the dialog is closing.
void TDBF::SaveBtnClick() {
    SaveBtn->setEnabled(false);
    accept();
}

// The preselection comes from chosen_, not from Path's text, so a path typed into Path by hand is
// not offered; on cancel or an empty selection chosen_ and Path keep their values, and only the
// first selected file is taken.
void TDBF::Saveas() {
    sd->selectFile(chosen_);
    if (sd->exec() != QDialog::Accepted || sd->selectedFiles().isEmpty())
        return;
    chosen_ = sd->selectedFiles().constFirst();
    Path->setText(chosen_);
}

void TDBF::moveSelected(int step) {
    // The current line need not be selected (the list got the focus, or the user took the
    // selection away with Ctrl and a click): then nothing moves.
    const QListWidgetItem* current = chlist->currentItem();
    // currentItem can be null when the list has no current row, so it is checked before isSelected
    // is called.
    if (!current || !current->isSelected())
        return;
    const int row = chlist->currentRow();
    const int to = row + step;
    // Example with 14 rows: step -1 on row 0 gives -1 and returns; step 1 on row 13 gives 14 and
    // returns; step 1 on row 5 gives 6 and the move goes ahead.
    if (to < 0 || to >= chlist->count())
        return;
    // takeItem detaches the item without deleting it, so the same item, with its check state, is
    // inserted at the new row and made current, and repeated clicks keep moving it.
    QListWidgetItem* item = chlist->takeItem(row);
    chlist->insertItem(to, item);
    chlist->setCurrentRow(to);
}

// Sets every row's check state, whatever its order or selection.
void TDBF::checkAll(bool checked) {
    for (int row = 0; row < chlist->count(); ++row)
        chlist->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace pellory
