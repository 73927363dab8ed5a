/*
 * Renames each file after a pattern such as "%2 - %1" filled from its ID3v1 or ID3v2 tag, keeping
 * its folder and dropping its old extension for ".mp3". A stacked widget holds two pages: the
 * settings, where clickable labels insert a code or set a whole preset pattern, and the run, which
 * shows the old and new names and a progress bar. The save button checks the pattern and the
 * replacement text, then Run calls RenFile for each file; RenFile builds the name through
 * GetFilename and hands the rename to a RenameRun that Execute creates for every batch around the
 * overwrite asker. Execute reports the renamed files' old and new names to the program once the
 * dialog closes.
 */
#include "TFileNamerF.h"

#include "ClickLabel.h"
#include "ElidedLabel.h"
#include "Host.h"
#include "RewriteQuestion.h"
#include "logic/ForbiddenChars.h"
#include "logic/NamePattern.h"
#include "logic/Progress.h"
#include "logic/TagText.h"

#include "MessageBox.h"
#include "ProcessMessages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <type_traits>

namespace pellory {

namespace {

// The Fname default here matches the text the edit is created with; nz's entry uses the same
// section and key as the sort dialog's replacement field.
const QStringList kSettingItems{
    QStringLiteral("Fname;Text;%2 - %1;FILENAMER;FileNameDef;1;0"),
    QStringLiteral("DTag;ItemIndex;0;FILENAMER;ID3V1V2;1;0"),
    QStringLiteral("nz;Text;_;SPOLOCNE;zakzn;1;0"),
};

// Shown beside the pattern and appended to every new name; the file's old extension is not kept.
const QString kExtension = QStringLiteral(".mp3");

// The text of a pattern code from either tag; the tags differ in their genre and track.
template <typename Record> QString patternField(const Record& tag, int code) {
    // The choice is made at compile time, so each branch uses only the members of its own record
    // type.
    constexpr bool tag1 = std::is_same_v<Record, TTag1Rec>;
    switch (code) {
    case pcTitle:
        return tagText(tag.Title);
    case pcArtist:
        return tagText(tag.Artist);
    case pcAlbum:
        return tagText(tag.Album);
    case pcYear:
        return tagText(tag.Year);
    case pcComment:
        return tagText(tag.Comment);
    case pcGenre:
        if constexpr (tag1)
            return host::genreName(tag.Genre);
        else
            return tagText(tag.Genre);
    default:
        if constexpr (tag1)
            return formatTrack(tag.Track);
        else
            return formatTrack(parseTrack(tagText(tag.Track)));
    }
}

} // namespace

// A null asker is replaced by a RewriteQuestion, so asker_ is never null after construction, which
// Execute relies on when it dereferences it.
TFileNamerF::TFileNamerF(QWidget* owner, std::unique_ptr<OverwriteAsker> asker)
    : ModuleDialog(owner, QStringLiteral("FileNamerF"),
                   QStringLiteral("Pomenovať súbory podľa ID3 tag"), QStringLiteral("init"),
                   kSettingItems),
      asker_(asker ? std::move(asker) : std::make_unique<RewriteQuestion>()) {
    nbook = named(new QStackedWidget(this), "nbook");

    // Page 0: the settings.
    auto* settingsPage = new QWidget(nbook);
    auto* page0 = new QVBoxLayout(settingsPage);
    auto* patternRow = new QHBoxLayout;
    Fname = named(new QLineEdit(QStringLiteral("%2 - %1"), settingsPage), "Fname");
    Label1 = named(new QLabel(kExtension, settingsPage), "Label1");
    patternRow->addWidget(Fname);
    patternRow->addWidget(Label1);
    page0->addLayout(patternRow);

    auto* codes = new QGridLayout;
    const struct {
        ClickLabel** label;
        const char* name;
        const char16_t* text;
    } codeLabels[] = {
        {&Lab1, "Lab1", u"%1 - Názov skladby"},
        {&lab2, "lab2", u"%2 - Interpret"},
        {&lab3, "lab3", u"%3 - Album"},
        {&lab4, "lab4", u"%4 - Žáner"},
        {&lab5, "lab5", u"%5 - Rok"},
        {&lab6, "lab6", u"%6 - Komentár"},
        {&Label4, "Label4", u"%7 - Číslo stopy"},
    };
    // Labels fill four rows per column: positions 0 to 3 go to column 0 and 4 to 6 to column 1, so
    // position 5 lands in row 1, column 1.
    int position = 0;
    for (const auto& entry : codeLabels) {
        auto* label =
            named(new ClickLabel(QString::fromUtf16(entry.text), settingsPage), entry.name);
        // The lambda captures the label itself, so QuickAdd gets the clicked label without asking
        // for the signal's sender.
        connect(label, &ClickLabel::clicked, this,
                [this, label] { guarded([&] { QuickAdd(label); }); });
        codes->addWidget(label, position % 4, position / 4);
        *entry.label = label;
        ++position;
    }
    page0->addLayout(codes);

    DTag = named(new QGroupBox(QStringLiteral("Dvojitý TAG"), settingsPage), "DTag");
    auto* tags = new QVBoxLayout(DTag);
    auto* byTag1 = new QRadioButton(QStringLiteral("Pomenovať podľa TAG1"), DTag);
    auto* byTag2 = new QRadioButton(QStringLiteral("Pomenovať podľa TAG2"), DTag);
    // GetFilename finds byTag2 as DTag's second radio-button child, so these two must stay created
    // in this order.
    byTag1->setChecked(true);
    tags->addWidget(byTag1);
    tags->addWidget(byTag2);
    page0->addWidget(DTag);

    const struct {
        ClickLabel** label;
        const char* name;
        const char16_t* text;
        const char16_t* pattern;
    } presets[] = {
        {&StaticText1, "StaticText1", u"Interpret - Názov skladby.mp3", u"%2 - %1"},
        {&StaticText2, "StaticText2", u"Názov skladby.mp3", u"%1"},
        {&Label5, "Label5", u"Stopa - Interpret - Názov skladby.mp3", u"%7 - %2 - %1"},
    };
    for (const auto& entry : presets) {
        auto* label =
            named(new ClickLabel(QString::fromUtf16(entry.text), settingsPage), entry.name);
        const QString pattern = QString::fromUtf16(entry.pattern);
        // A preset replaces the whole pattern, while a code label inserts at the cursor.
        connect(label, &ClickLabel::clicked, this, [this, pattern] { Fname->setText(pattern); });
        page0->addWidget(label);
        *entry.label = label;
    }

    const ReplacementField replacement = makeReplacementField(settingsPage);
    Label3 = replacement.label;
    nz = replacement.edit;
    page0->addLayout(replacement.row);
    nbook->addWidget(settingsPage);

    // Page 1: the run.
    auto* runPage = new QWidget(nbook);
    auto* page1 = new QVBoxLayout(runPage);
    Label2 =
        named(new QLabel(QStringLiteral("Popisujem súbory, prosím čakajte..."), runPage), "Label2");
    // Long names elide in the middle: the window keeps its size and "Zrušiť" its place.
    FileN = named(new ElidedLabel(runPage), "FileN");
    Filen1 = named(new ElidedLabel(runPage), "Filen1");
    pbar = named(new QProgressBar(runPage), "pbar");
    // The bar runs in percent; Run sets it from the number of files handled against the count
    // taken before the loop.
    pbar->setRange(0, 100);
    page1->addWidget(Label2);
    page1->addWidget(FileN);
    page1->addWidget(Filen1);
    page1->addWidget(pbar);
    page1->addStretch();
    nbook->addWidget(runPage);

    const Buttons buttons = makeButtons("SaveBtn", "cancelB");
    SaveBtn = buttons.save;
    cancelB = buttons.cancel;
    onClick(SaveBtn, [this] { SaveBtnClick(); });
    onClick(cancelB, [this] { cancelBClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nbook);
    layout->addLayout(buttons.row);
}

TFileNamerF::~TFileNamerF() = default;

void TFileNamerF::Execute(const QStringList& Files) {
    stopped_ = false;
    // A new RenameRun is built around the same asker on every call, so whatever it keeps lasts for
    // one batch; stopped_ is reset with it.
    renames_.emplace(*asker_);
    oldNames_ = Files;
    newNames_.clear();
    nbook->setCurrentIndex(0);
    showModal();
    // Run removes from oldNames_ every file it did not rename, so the renamed files are always the
    // first newNames_.size() entries; after a cancel, mid cuts off the files never reached, and a
    // cancel before any rename reports nothing.
    if (!cancelled()) {
        host::reportFiles(oldNames_, newNames_);
    } else if (!newNames_.isEmpty()) {
        // Cancelled during the run: the files renamed so far have new names all the same.
        host::reportFiles(oldNames_.mid(0, newNames_.size()), newNames_);
    }
}

// Returns true, leaving name unchanged, only when neither tag reads as tsOk; otherwise fills name
// and returns false. ID3v1 is used when it reads and either ID3v2 does not or the first radio is
// checked. Example: ID3v1 reads, ID3v2 does not, second radio checked: ID3v1 is used anyway. Both
// tags are read into the members, which each file overwrites.
bool TFileNamerF::GetFilename(const QString& path, QString& name) {
    const TTagStatus status1 = host::readTag1(path, tag1_);
    const TTagStatus status2 = host::readTag2(path, tag2_);
    if (status1 != tsOk && status2 != tsOk)
        return true;
    const bool byTag2 = DTag->findChildren<QRadioButton*>().value(1)->isChecked();
    const bool fromTag1 = status1 == tsOk && (status2 != tsOk || !byTag2);
    const PatternField field = [&](int code) {
        return fromTag1 ? patternField(tag1_, code) : patternField(tag2_, code);
    };
    name = fillPattern(Fname->text(), field, nz->text());
    return false;
}

// Returns true only when the file got its new name, with newPath set to it; every other outcome
// returns false with newPath empty, and Run then drops the file from the list. A cancel from the
// rename stops the run, and so does a No to the failure question.
bool TFileNamerF::RenFile(const QString& Old, QString& newPath) {
    newPath.clear();
    QString name;
    if (GetFilename(Old, name))
        return false;
    // For a path without '/', lastIndexOf gives -1, so left(0) keeps no folder and mid(0) shows
    // the whole path.
    const qsizetype slash = Old.lastIndexOf(u'/');
    const QString Target = Old.left(slash + 1) + name + kExtension;
    FileN->setText(Old.mid(slash + 1));
    Filen1->setText(name + kExtension);
    // The repaint shows the two names before the rename, which may stop for an overwrite question.
    repaint();
    switch (renames_->rename(Old, Target)) {
    case RenameRun::Outcome::Renamed:
        newPath = Target;
        return true;
    case RenameRun::Outcome::Cancelled:
        stopped_ = true;
        return false;
    case RenameRun::Outcome::Failed:
        if (platform::messageBox(QStringLiteral("Súbor ") + Old +
                                     QStringLiteral(" sa nedá premenovať. Chcete pokračovať?"),
                                 QStringLiteral("Melvora"),
                                 platform::MB_YESNO | platform::MB_ICONQUESTION,
                                 this) == platform::IDNO)
            stopped_ = true;
        return false;
    default: // the same file, or skipped
        return false;
    }
}

void TFileNamerF::Run() {
    const RunScope run(*this);
    SaveBtn->setEnabled(false);
    pbar->setValue(0);
    nbook->setCurrentIndex(1);
    repaint();
    const qsizetype total = oldNames_.size();
    qsizetype handled = 0;
    // i advances only when a file is renamed; otherwise the file is removed at i and the next one
    // slides into place. Example with 3 files where the second fails: afterwards oldNames_ holds
    // 2, newNames_ 1, i stays 1 and handled is 2 of 3.
    for (qsizetype i = 0; i < oldNames_.size();) {
        const QString Old = oldNames_.at(i);
        repaint();
        // Pending events are processed before each file so a click on the cancel button is seen
        // before that file is touched.
        platform::processMessages();
        if (cancelled())
            break; // before this file is touched
        bool renamed = false;
        QString newPath;
        // An exception from RenFile is reported and leaves renamed false, so the file is dropped
        // and the loop goes on.
        try {
            renamed = RenFile(Old, newPath);
        } catch (...) {
            platform::messageBox(
                QStringLiteral("Súbor ") + Old + QStringLiteral(" sa nedá uložiť."),
                QStringLiteral("Melvora"), platform::MB_OK | platform::MB_ICONERROR, this);
        }
        if (renamed) {
            newNames_.append(newPath);
            ++i;
        } else {
            oldNames_.removeAt(i);
        }
        pbar->setValue(percent(++handled, total));
        if (cancelled() || stopped_)
            break;
    }
    // When the dialog was closed meanwhile, accept is skipped.
    if (isVisible())
        accept();
}

void TFileNamerF::SaveBtnClick() {
    // Both texts are checked before anything is renamed; a refused one keeps the dialog on the
    // settings page.
    if (!isUsablePattern(Fname->text()) || !isSafeReplacement(nz->text())) {
        refuseNamingData();
        return;
    }
    Run();
}

void TFileNamerF::cancelBClick() {
    cancel();
}

// Inserts the label's first two characters at Fname's cursor: the label "%3 - Album" inserts "%3";
// a sender that is not a QLabel inserts nothing.
void TFileNamerF::QuickAdd(QObject* sender) {
    const auto* label = qobject_cast<QLabel*>(sender);
    if (!label)
        return;
    Fname->insert(label->text().left(2));
}

} // namespace pellory
