/*
 * Changes the letter case of chosen text fields in the ID3v1 and ID3v2 tags of the given files.
 * The constructor builds the field boxes, the mode radio group and the version boxes whose states
 * the settings items store. Execute shows the dialog and, when it closes, reports files to the
 * program. SaveBtnClick walks the files and calls changeTag once per checked version; changeTag
 * reads the tag, changes the chosen fields by mode() and writes only when one of them changed.
 * rewritten_ gathers the files actually written, so a cancelled run reports just those.
 */
#include "TBIG_Letters.h"

#include "Host.h"
#include "logic/LetterCase.h"
#include "logic/Progress.h"
#include "logic/TagText.h"

#include "MessageBox.h"
#include "ProcessMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace pellory {

namespace {

// Each item starts with a control's object name, its stored property and a default. The names
// match the named() calls below, and the defaults agree with the constructor: p, tv1 and tv2
// checked, sn on its first mode.
const QStringList kSettingItems{
    QStringLiteral("ns;Checked;False;VELKE_PISMENA;nazov_skladby;1;0"),
    QStringLiteral("p;Checked;True;VELKE_PISMENA;interpret;1;0"),
    QStringLiteral("a;Checked;False;VELKE_PISMENA;album;1;0"),
    QStringLiteral("k;Checked;False;VELKE_PISMENA;komentar;1;0"),
    QStringLiteral("pi;Checked;False;VELKE_PISMENA;povodny_interpret;1;0"),
    QStringLiteral("ap;Checked;False;VELKE_PISMENA;autorske_prava;1;0"),
    QStringLiteral("u;Checked;False;VELKE_PISMENA;url;1;0"),
    QStringLiteral("e;Checked;False;VELKE_PISMENA;encoder;1;0"),
    QStringLiteral("tv1;Checked;True;VELKE_PISMENA;tagv1;1;0"),
    QStringLiteral("tv2;Checked;True;VELKE_PISMENA;tagv2;1;0"),
    QStringLiteral("sn;ItemIndex;0;VELKE_PISMENA;sn;1;0"),
};

// Changes one field by the mode, cut to the longest text written; true when it changed.
template <size_t N> bool changeField(ShortText<N>& field, int mode, size_t limit) {
    const std::string before = tagBytes(field);
    std::string after = lettercase::changeCase(mode, before);
    // Cutting before the comparison makes a result that differs only past the limit count as
    // unchanged. With limit 29, a 29-byte text whose change only adds a 30th byte is left alone.
    after.resize(std::min(after.size(), limit));
    if (after == before)
        return false;
    setTagBytes(field, after, limit);
    return true;
}

QString quoted(const QString& file) {
    return u'"' + file + u'"';
}

// What one tag version needs: its boxes, its reader and writer, and its write caption.
struct Version1 {
    // The static members let changeTag pick the reader, the writer and the caption at compile time
    // from the record type; the caption heads the box after a failed write.
    static constexpr const char16_t* writeCaption = u"Chyba ukladania ID3TAG 1.0";
    static TTagStatus read(const QString& f, TTag1Rec& t) { return host::readTag1(f, t); }
    static TTagStatus write(const QString& f, TTag1Rec& t) { return host::writeTag1(f, t); }
};
struct Version2 {
    static constexpr const char16_t* writeCaption = u"Chyba ukladania ID3TAG 2.0";
    static TTagStatus read(const QString& f, TTag2Rec& t) { return host::readTag2(f, t); }
    static TTagStatus write(const QString& f, TTag2Rec& t) { return host::writeTag2(f, t); }
};

} // namespace

TBIG_Letters::TBIG_Letters(QWidget* owner)
    : ModuleDialog(owner, QStringLiteral("BIG_Letters"),
                   QStringLiteral("Zmena na veľké/malé písmená"), QStringLiteral("io"),
                   kSettingItems) {
    const auto box = [](QWidget* parent, const char* name, const char16_t* text) {
        return named(new QCheckBox(QString::fromUtf16(text), parent), name);
    };
    GroupBox1 = named(new QGroupBox(QStringLiteral(" Základné údaje "), this), "GroupBox1");
    ns = box(GroupBox1, "ns", u"&Názov skladby");
    p = box(GroupBox1, "p", u"Interpret");
    a = box(GroupBox1, "a", u"Album");
    k = box(GroupBox1, "k", u"Komentár");
    auto* basic = new QVBoxLayout(GroupBox1);
    for (QCheckBox* b : {ns, p, a, k})
        basic->addWidget(b);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Rozšírené údaje (ID3 Tag v. 2.0) "), this),
                      "GroupBox2");
    pi = box(GroupBox2, "pi", u"Pôvodný interpret");
    ap = box(GroupBox2, "ap", u"Autorské práva");
    u = box(GroupBox2, "u", u"URL");
    e = box(GroupBox2, "e", u"Encoder");
    auto* extended = new QVBoxLayout(GroupBox2);
    for (QCheckBox* b : {pi, ap, u, e})
        extended->addWidget(b);
    p->setChecked(true);

    sn = named(new QGroupBox(QStringLiteral(" Spôsob nahradenia "), this), "sn");
    auto* modes = new QVBoxLayout(sn);
    for (const char16_t* text : {u"Všetko veľkými písmenami", u"Prvé písmeno každej vety veľké",
                                 u"Prvé písmeno každého slova veľké", u"Všetko malými písmenami"})
        modes->addWidget(new QRadioButton(QString::fromUtf16(text), sn));
    // The first mode, all capitals, starts checked, so mode() returns 0 until the settings change
    // it.
    sn->findChildren<QRadioButton*>().first()->setChecked(true);

    GroupBox3 = named(new QGroupBox(QStringLiteral(" Aplikovať na "), this), "GroupBox3");
    tv1 = box(GroupBox3, "tv1", u"ID3TAG v 1.0");
    tv2 = box(GroupBox3, "tv2", u"ID3TAG v 2.0");
    tv1->setChecked(true);
    tv2->setChecked(true);
    auto* versions = new QVBoxLayout(GroupBox3);
    versions->addWidget(tv1);
    versions->addWidget(tv2);

    PB = named(new QProgressBar(this), "PB");
    PB->setRange(0, 100);
    PB->setValue(0);
    const Buttons buttons = makeButtons("Savebtn", "BitBtn4");
    Savebtn = buttons.save;
    BitBtn4 = buttons.cancel;
    // Both clicks go through guarded, so a failure during a run shows in the module's box instead
    // of reaching the program.
    onClick(Savebtn, [this] { SaveBtnClick(); });
    onClick(BitBtn4, [this] { BitBtn2Click(); });

    // The rows hold the two field groups, then the mode and version groups, then the progress bar
    // across both columns, then the button row.
    auto* grid = new QGridLayout(this);
    grid->addWidget(GroupBox1, 0, 0);
    grid->addWidget(GroupBox2, 0, 1);
    grid->addWidget(sn, 1, 0);
    grid->addWidget(GroupBox3, 1, 1);
    grid->addWidget(PB, 2, 0, 1, 2);
    grid->addLayout(buttons.row, 3, 0, 1, 2);
}

void TBIG_Letters::Execute(const QStringList& Files) {
    // stopped_ and rewritten_ are reset because they describe only this call's run.
    stopped_ = false;
    files_ = Files;
    // A file listed twice is handled and reported once.
    files_.removeDuplicates();
    rewritten_.clear();
    showModal();
    // Without a cancel, every file is reported for re-reading, even when the window closed without
    // a run or a No stopped the run.
    if (!cancelled())
        host::reportFiles(files_, {});
    else if (!rewritten_.isEmpty())
        host::reportFiles(rewritten_, {}); // cancelled during the run: what was written
}

// Returns the index of the checked radio in the order the radios were added, from 0 for all
// capitals to 3 for all lower case, or -1 when none is checked.
int TBIG_Letters::mode() const {
    const auto radios = sn->findChildren<QRadioButton*>();
    for (qsizetype i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked())
            return int(i);
    return -1;
}

bool TBIG_Letters::choicesChecked() {
    const auto none = [](std::initializer_list<QCheckBox*> boxes) {
        return std::none_of(boxes.begin(), boxes.end(),
                            [](QCheckBox* b) { return b->isChecked(); });
    };
    // The checks run in order and only the first failing one is shown. For example, with only
    // ID3v1 chosen and only pi checked, the message names the ID3v1 fields.
    QString missing;
    if (tv1->isChecked() && !tv2->isChecked() && none({ns, p, a, k}))
        missing = QStringLiteral("Chcete zmeniť informáciu v ID3TAG v 1.0 a nezvolili ste ani "
                                 "jednu políčko ktoré obsahuje.");
    else if (none({ns, p, a, k, pi, ap, u, e}))
        missing = QStringLiteral("Nevybrali ste čo sa má zmeniť na veľké písmená.");
    else if (!tv1->isChecked() && !tv2->isChecked())
        missing = QStringLiteral("Nevybrali ste žiaden ID3TAG");
    if (missing.isEmpty())
        return true;
    platform::messageBox(missing, QStringLiteral("Chýbajú informácie"),
                         platform::MB_OK | platform::MB_ICONWARNING, this);
    return false;
}

// Returns false only when the user answers No, which stops the run; a missing tag, unchanged
// fields or a successful write return true.
template <typename Record> bool TBIG_Letters::changeTag(const QString& file, Record& tag) {
    using Version = std::conditional_t<std::is_same_v<Record, TTag1Rec>, Version1, Version2>;
    const auto askGoOn = [&](const QString& text, const QString& caption, unsigned defaultNo) {
        return platform::messageBox(text, caption,
                                    platform::MB_YESNO | platform::MB_ICONERROR | defaultNo,
                                    this) != platform::IDNO;
    };
    switch (Version::read(file, tag)) {
    case tsOk:
        break;
    case tsOpenFailed:
        return askGoOn(QStringLiteral("Nemôžem otvoriť súbor ") + quoted(file) +
                           QStringLiteral(". Pokračovať ?"),
                       QStringLiteral("Chyba"), 0);
    case tsTooShort:
        return askGoOn(QStringLiteral("Súbor ") + quoted(file) +
                           QStringLiteral(" je poškodený. Pokračovať ?"),
                       QStringLiteral("Chyba"), 0);
    default: // no tag of this version: left alone
        return true;
    }

    const int m = mode();
    bool changed = false;
    if constexpr (std::is_same_v<Record, TTag1Rec>) {
        const std::pair<QCheckBox*, ShortText<30>*> fields[] = {
            {ns, &tag.Title}, {p, &tag.Artist}, {a, &tag.Album}, {k, &tag.Comment}};
        for (const auto& [box, field] : fields)
            if (box->isChecked())
                changed |= changeField(*field, m, box == k ? 29 : 30);
    } else {
        const std::pair<QCheckBox*, TTag2Text*> fields[] = {
            {ns, &tag.Title},      {p, &tag.Artist},     {a, &tag.Album}, {k, &tag.Comment},
            {pi, &tag.OrigArtist}, {ap, &tag.Copyright}, {u, &tag.Url},   {e, &tag.Encoder}};
        // Unchecked fields are never read or changed, and changed stays true once any field has
        // changed.
        for (const auto& [box, field] : fields)
            if (box->isChecked())
                changed |= changeField(*field, m, 255);
    }
    // A tag whose chosen fields already read as asked is left as it is: an ID3v2 write
    // rewrites the whole file.
    if (!changed)
        return true;
    if (Version::write(file, tag) == tsOk) {
        // A file written for both versions is listed once.
        if (!rewritten_.contains(file))
            rewritten_.append(file);
        return true;
    }
    // MB_DEFBUTTON2 makes No the default after a failed write, while a failed read defaults to
    // Yes.
    return askGoOn(QStringLiteral("Nemôžem uložiť súbor ") + quoted(file) +
                       QStringLiteral(". Prajete si pokračovať ?"),
                   QString::fromUtf16(Version::writeCaption), platform::MB_DEFBUTTON2);
}

void TBIG_Letters::SaveBtnClick() {
    if (!choicesChecked())
        return;
    // While run lives, closing the window counts as Zrušiť, so the loop below sees cancelled().
    const RunScope run(*this);
    // The button is disabled for the run, since processMessages below could deliver a second click
    // and start a nested run.
    Savebtn->setEnabled(false);
    const auto tag1 = std::make_unique<TTag1Rec>();
    const auto tag2 = std::make_unique<TTag2Rec>();
    const qsizetype total = files_.size();
    for (qsizetype index = 0; index < total; ++index) {
        const QString& file = files_.at(index);
        // A No ends the run after this file; the file's other tag is still handled.
        if (tv1->isChecked() && !changeTag(file, *tag1))
            stopped_ = true;
        if (tv2->isChecked() && !changeTag(file, *tag2))
            stopped_ = true;
        PB->setValue(percent(index, total));
        // Letting events through between files paints the bar and delivers a Zrušiť click, which
        // cancelled() then reports.
        platform::processMessages();
        // A No or a cancel ends the loop only after the current file's checked versions were
        // handled.
        if (stopped_ || cancelled())
            break;
    }
    // After a full or stopped run the window is still shown, and accept closes it and saves the
    // settings; a cancel has already closed it through reject.
    if (isVisible())
        accept();
}

void TBIG_Letters::BitBtn2Click() {
    cancel();
}

} // namespace pellory
