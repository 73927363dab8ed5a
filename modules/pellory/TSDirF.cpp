/*
 * Sorts files into subfolders of their own folders, named after one tag field chosen by the user
 * from the ID3v1 or ID3v2 tag. The fields from autor to url exist only in the ID3v2 tag, so
 * choosing the ID3v1 source disables them and moves a choice away from them; the same rule runs
 * when the dialog is shown, because the source is loaded from a key the song-list dialog also
 * writes. On save, chosenField reads the tag, sortFolderName turns the text into a folder name
 * using the replacement text, and moveIntoSubfolder moves the file. Execute reports the moved
 * files' old names with their new paths unless the dialog was cancelled.
 */
#include "TSDirF.h"

#include "Host.h"
#include "logic/ForbiddenChars.h"
#include "logic/SortMove.h"
#include "logic/TagText.h"

#include "MessageBox.h"
#include "iniout/TIniOut.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace pellory {

namespace {

// The single-letter keys store which field radio button is checked; nz's entry uses the same
// section and key as the rename dialog's replacement, so the two dialogs share that text.
const QStringList kSettingItems{
    QStringLiteral("interpret;Checked;True;TRIEDIC;q;1;0"),
    QStringLiteral("album;Checked;False;TRIEDIC;w;1;0"),
    QStringLiteral("komentar;Checked;False;TRIEDIC;e;1;0"),
    QStringLiteral("rok;Checked;False;TRIEDIC;r;1;0"),
    QStringLiteral("zaner;Checked;False;TRIEDIC;t;1;0"),
    QStringLiteral("autor;Checked;False;TRIEDIC;y;1;0"),
    QStringLiteral("povinterpret;Checked;False;TRIEDIC;u;1;0"),
    QStringLiteral("autorprav;Checked;False;TRIEDIC;i;1;0"),
    QStringLiteral("encoder;Checked;False;TRIEDIC;o;1;0"),
    QStringLiteral("url;Checked;False;TRIEDIC;p;1;0"),
    QStringLiteral("nz;Text;_;SPOLOCNE;zakzn;1;0"),
};

// What the user may type as the replacement.
constexpr int kReplacementLength = 2;

} // namespace

TSDirF::TSDirF(QWidget* owner)
    : ModuleDialog(owner, QStringLiteral("SDirF"), QStringLiteral("Triedenie do adresárov"),
                   QStringLiteral("init"), kSettingItems) {
    GroupBox1 =
        named(new QGroupBox(QStringLiteral(" Označené súbory sa majú potriediť podľa "), this),
              "GroupBox1");
    // Every radio button here gets an object name, which the entries above use to find it.
    const auto radio = [](QWidget* parent, const char* name, const char16_t* text) {
        return named(new QRadioButton(QString::fromUtf16(text), parent), name);
    };
    interpret = radio(GroupBox1, "interpret", u"Interpreta");
    album = radio(GroupBox1, "album", u"Albumu");
    komentar = radio(GroupBox1, "komentar", u"Komentára");
    rok = radio(GroupBox1, "rok", u"Roku");
    zaner = radio(GroupBox1, "zaner", u"Žánru");
    autor = radio(GroupBox1, "autor", u"Autora");
    povinterpret = radio(GroupBox1, "povinterpret", u"Pôvodného interpréta");
    autorprav = radio(GroupBox1, "autorprav", u"Autorských práv");
    encoder = radio(GroupBox1, "encoder", u"Encodera");
    url = radio(GroupBox1, "url", u"URL");
    // interpret starts checked, matching its default of True above.
    interpret->setChecked(true);
    // The left column holds the five fields both tags have; the right column holds the five
    // ID3v2-only fields that enableTag2Choices switches.
    auto* fields = new QGridLayout(GroupBox1);
    int row = 0;
    for (QRadioButton* b : {interpret, album, komentar, rok, zaner})
        fields->addWidget(b, row++, 0);
    row = 0;
    for (QRadioButton* b : {autor, povinterpret, autorprav, encoder, url})
        fields->addWidget(b, row++, 1);

    GroupBox4 = named(new QGroupBox(QStringLiteral(" Zdroj informácií "), this), "GroupBox4");
    tv1 = radio(GroupBox4, "tv1", u"ID3TAG v 1.0");
    tv2 = radio(GroupBox4, "tv2", u"ID3TAG v 2.0");
    tv1->setChecked(true);
    auto* source = new QVBoxLayout(GroupBox4);
    source->addWidget(tv1);
    source->addWidget(tv2);
    // toggled fires both when a button is checked and when it is unchecked; the test on on makes
    // the rule run once, for the button being checked.
    connect(tv1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            tv1Click();
    });
    connect(tv2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            tv2Click();
    });

    const ReplacementField replacement = makeReplacementField(this);
    Label3 = replacement.label;
    nz = replacement.edit;

    const Buttons buttons = makeButtons("SaveBtn", "cancelB");
    SaveBtn = buttons.save;
    cancelB = buttons.cancel;
    onClick(SaveBtn, [this] { SaveBtnClick(); });
    onClick(cancelB, [this] { cancelBClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox4);
    layout->addLayout(replacement.row);
    layout->addLayout(buttons.row);
}

// The source comes from the shared SPOLOCNE/tag value: any non-zero value checks tv2. For the
// length limit, a loaded "___" of 3 characters raises it to 3, while an empty or one-character
// text keeps it at 2.
void TSDirF::settingsLoaded() {
    (settings()->ReadInteger(QStringLiteral("SPOLOCNE"), QStringLiteral("tag"), 0) != 0 ? tv2 : tv1)
        ->setChecked(true);
    // The replacement is shared with the rename dialog, which allows a longer one: the limit
    // of 2 characters grows to the text loaded, which a shorter one would cut (and the save
    // write back cut).
    nz->setMaxLength(std::max<int>(kReplacementLength, nz->text().size()));
}

// Writes 0 for ID3v1 and 1 for ID3v2, which settingsLoaded reads back through its non-zero test.
void TSDirF::writeOwnSettings() {
    settings()->WriteInteger(QStringLiteral("SPOLOCNE"), QStringLiteral("tag"),
                             tv1->isChecked() ? 0 : 1);
}

void TSDirF::showEvent(QShowEvent* event) {
    ModuleDialog::showEvent(event);
    // The source is shared with the song-list dialog, so the ID3v1 tag may come with a field
    // only the ID3v2 tag has: the first tag's rule applies as a click would apply it.
    if (tv1->isChecked())
        tv1Click();
    else
        tv2Click();
}

void TSDirF::enableTag2Choices(bool enabled) {
    for (QRadioButton* b : {autor, povinterpret, autorprav, encoder, url})
        b->setEnabled(enabled);
}

// Whether an ID3v2-only field is checked is read before they are disabled, as a disabled radio
// button stays checked; the choice then moves to interpret. Example: url checked, user picks
// ID3v1: url is disabled and interpret becomes checked.
void TSDirF::tv1Click() {
    const bool tag2Chosen = autor->isChecked() || povinterpret->isChecked() ||
                            autorprav->isChecked() || encoder->isChecked() || url->isChecked();
    enableTag2Choices(false);
    if (tag2Chosen)
        interpret->setChecked(true);
}

// Only enables the ID3v2-only fields; the current choice stays as it is.
void TSDirF::tv2Click() {
    enableTag2Choices(true);
}

// Returns nullopt only when the source tag does not read as tsOk; a readable tag gives the field's
// text, possibly empty, and sortFolderName decides whether that names a folder.
std::optional<QString> TSDirF::chosenField(const QString& file) {
    if (tv1->isChecked()) {
        const auto tag = std::make_unique<TTag1Rec>();
        if (host::readTag1(file, *tag) != tsOk)
            return std::nullopt;
        if (interpret->isChecked())
            return tagText(tag->Artist);
        if (album->isChecked())
            return tagText(tag->Album);
        if (komentar->isChecked())
            return tagText(tag->Comment);
        if (rok->isChecked())
            return tagText(tag->Year);
        if (zaner->isChecked())
            return host::genreName(tag->Genre);
        return QString(); // a field the ID3v1 tag does not have
    }
    const auto tag = std::make_unique<TTag2Rec>();
    if (host::readTag2(file, *tag) != tsOk)
        return std::nullopt;
    // All ten radio buttons share GroupBox1 as parent and are therefore mutually exclusive, so at
    // most one pair matches and the loop returns the first checked field.
    const std::pair<QRadioButton*, const TTag2Text*> fields[] = {{interpret, &tag->Artist},
                                                                 {album, &tag->Album},
                                                                 {komentar, &tag->Comment},
                                                                 {rok, &tag->Year},
                                                                 {zaner, &tag->Genre},
                                                                 {autor, &tag->Composer},
                                                                 {povinterpret, &tag->OrigArtist},
                                                                 {autorprav, &tag->Copyright},
                                                                 {encoder, &tag->Encoder},
                                                                 {url, &tag->Url}};
    for (const auto& [choice, field] : fields)
        if (choice->isChecked())
            return tagText(*field);
    return QString();
}

// i advances only when a file was moved; a file without a usable folder name or a failed move is
// removed at i, so the next file slides into its place, and each moved file's new path is appended
// to newNames_.
void TSDirF::SaveBtnClick() {
    if (!isSafeReplacement(nz->text())) {
        refuseNamingData();
        return;
    }
    for (qsizetype i = 0; i < oldNames_.size();) {
        const QString file = oldNames_.at(i);
        const auto field = chosenField(file);
        // A file without the tag, or whose field names no folder, stays and is not reported.
        const auto folder = field ? sortFolderName(*field, nz->text()) : std::nullopt;
        if (!folder) {
            oldNames_.removeAt(i);
            continue;
        }
        const SortMove moved = moveIntoSubfolder(file, *folder);
        if (moved.error == 0) {
            newNames_.append(moved.target);
            ++i;
            continue;
        }
        oldNames_.removeAt(i);
        // MB_DEFBUTTON2 makes No the default button, so pressing Enter stops the sorting.
        if (platform::messageBox(QStringLiteral("Nemôžem uložiť súbor \"") + moved.target +
                                     QStringLiteral("\". Prajete si pokračovať ?"),
                                 QStringLiteral("Chyba zápisu na disk"),
                                 platform::MB_YESNO | platform::MB_DEFBUTTON2 |
                                     platform::MB_ICONERROR,
                                 this) == platform::IDNO)
            break;
    }
    // The dialog is accepted after any outcome, including a stop after No, so Execute reports the
    // files moved so far.
    accept();
}

void TSDirF::cancelBClick() {
    cancel();
}

// Files move only in SaveBtnClick, which accepts the dialog, so a cancelled dialog has moved
// nothing and nothing is reported.
void TSDirF::Execute(const QStringList& Files) {
    oldNames_ = Files;
    newNames_.clear();
    showModal();
    if (!cancelled())
        host::reportFiles(oldNames_, newNames_);
}

} // namespace pellory
