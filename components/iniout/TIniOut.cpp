/*
 * Copies form properties to and from an INI file according to item lines, each giving component,
 * property, default, section and key separated by ";". Load looks each named object up under the
 * owning form, reads its key, falling back to the line's default, and hands the text to
 * PropertyAccess. Save asks PropertyAccess for each property's text and writes it, skipping lines
 * flagged as not saved. The file name must be set first. Every call reopens the file through
 * IniFile, and the Read and Write helpers access single keys of the same file.
 */
#include "iniout/TIniOut.h"

#include "MessageBox.h"
#include "iniout/IniFile.h"
#include "iniout/PropertyAccess.h"
#include "iniout/PropertyText.h"

#include <QWidget>

#include <typeinfo>

namespace {

// Positions of the ";"-separated fields: "Edit1;Text;abc;Main;Name;;1" names component Edit1 with
// default abc, and its flag makes Save skip the line.
enum Field { fComponent = 0, fProperty = 1, fDefault = 2, fSection = 3, fKey = 4, fNoSave = 6 };

// Throws std::bad_cast when the parent is not a QWidget; Load and Save call this outside their
// per-line try, so the exception reaches their caller.
QWidget* ownerForm(const QObject* component) {
    auto* form = qobject_cast<QWidget*>(component->parent());
    if (!form)
        throw std::bad_cast();
    return form;
}

} // namespace

TIniOut::TIniOut(QObject* owner) : QObject(owner) {}

void TIniOut::setFileName(const QString& name) {
    // Paths are case-sensitive here: the name is kept as given, only its extension is set.
    const qsizetype nameStart = name.lastIndexOf(QLatin1Char('/')) + 1;
    // "app.txt" becomes "app.INI" and "app.Ini" stays as given, while "dir.d/file" becomes
    // "dir.d/file.INI" because its only dot lies before the file name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > nameStart) { // a leading dot starts a hidden name, not an extension
        if (name.mid(dot).compare(QLatin1String(".ini"), Qt::CaseInsensitive) == 0)
            FileName_ = name;
        else
            FileName_ = name.left(dot) + QLatin1String(".INI");
    } else {
        FileName_ = name + QLatin1String(".INI");
    }
}

// Skips Index separators, so asking past the last field gives an empty string. Spaces and control
// characters are trimmed from both ends: field 1 of " a ; b ;c" is "b".
QString TIniOut::ItemField(const QString& Line, int Index, QChar Separator) {
    qsizetype start = 0;
    for (int i = 0; i < Index; ++i) {
        start = Line.indexOf(Separator, start);
        if (start < 0)
            return QString();
        ++start;
    }
    qsizetype end = Line.indexOf(Separator, start);
    if (end < 0)
        end = Line.size();
    qsizetype first = start;
    qsizetype last = end;
    while (first < last && Line.at(first).unicode() <= 32)
        ++first;
    while (last > first && Line.at(last - 1).unicode() <= 32)
        --last;
    return Line.mid(first, last - first);
}

bool TIniOut::ItemValid(const QString& Line) {
    // The default and the no-save flag do not count, so a line holding only a default is skipped.
    for (int field : {fComponent, fProperty, fSection, fKey}) {
        if (!ItemField(Line, field, QLatin1Char(';')).isEmpty())
            return true;
    }
    return false;
}

bool TIniOut::CheckFileName() const {
    if (!FileName_.isEmpty())
        return true;
    platform::messageBox(QStringLiteral("No INI Filename Specified."),
                         QStringLiteral("IniOut Property Manager"),
                         platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

QObject* TIniOut::FindTarget(QWidget* form, const QString& name) const {
    // The form matches its own name ignoring case; an empty name never matches the form and goes
    // to the descendant search.
    if (name.compare(form->objectName(), Qt::CaseInsensitive) == 0 && !name.isEmpty())
        return form;
    return PropertyAccess::findComponent(form, name);
}

void TIniOut::Load() {
    if (!CheckFileName())
        return;
    QWidget* form = ownerForm(this);
    IniFile ini;
    ini.load(FileName_); // an unreadable file reads as an empty one: every default applies
    for (const QString& line : std::as_const(Items_)) {
        try {
            if (!ItemValid(line))
                continue;
            const auto field = [&](int index) { return ItemField(line, index, QLatin1Char(';')); };
            const auto access =
                PropertyAccess::find(FindTarget(form, field(fComponent)), field(fProperty));
            if (!access)
                continue;
            // A key absent from the file passes the line's default, so a missing setting still
            // sets the property.
            access->setText(ini.readString(field(fSection), field(fKey), field(fDefault)), form);
        } catch (...) {
            // One bad line must not keep the others from loading.
        }
    }
}

void TIniOut::Save() {
    if (!CheckFileName())
        return;
    QWidget* form = ownerForm(this);
    IniFile ini;
    if (!ini.load(FileName_))
        return; // writing it would lose what could not be read
    for (const QString& line : std::as_const(Items_)) {
        try {
            const auto field = [&](int index) { return ItemField(line, index, QLatin1Char(';')); };
            if (field(fNoSave) == QLatin1String("1") || !ItemValid(line))
                continue;
            const auto access =
                PropertyAccess::find(FindTarget(form, field(fComponent)), field(fProperty));
            if (!access)
                continue;
            if (const auto text = access->text())
                ini.setValue(field(fSection), field(fKey), *text);
        } catch (...) {
            // As in Load: the other lines are still saved.
        }
    }
    // Nothing is written when no value changed.
    if (ini.isModified())
        ini.save(); // a failed save is passed over, as a failed line is
}

QString TIniOut::ReadString(const QString& Section, const QString& Ident, const QString& Default) {
    IniFile ini;
    // A failed load is not checked, so the default is returned.
    ini.load(FileName_);
    return ini.readString(Section, Ident, Default);
}

void TIniOut::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    IniFile ini;
    // Throws when the load or the save fails; a value that is already stored writes nothing.
    if (ini.load(FileName_)) {
        ini.setValue(Section, Ident, Value);
        if (!ini.isModified() || ini.save())
            return;
    }
    throw EIniFileException(QStringLiteral("Unable to write to %1: %2")
                                .arg(FileName_, ini.errorString())
                                .toStdString());
}

int TIniOut::ReadInteger(const QString& Section, const QString& Ident, int Default) {
    IniFile ini;
    ini.load(FileName_);
    const auto text = ini.value(Section, Ident);
    if (!text)
        return Default;
    // An absent key and unparseable text both give Default, and "$FF" reads as 255.
    return propertytext::toInt(*text).value_or(Default);
}

void TIniOut::WriteInteger(const QString& Section, const QString& Ident, int Value) {
    WriteString(Section, Ident, QString::number(Value));
}
