#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// TIniOut keeps some of a form's properties, and its components' properties, in an INI file.
//
//   auto* init = new TIniOut(this);           // the owner (parent) is the form, a QWidget
//   init->setFileName(programDir + "Melvora.ini");
//   init->setItems({"LView;ViewStyle;vsReport;Window;ViewStyle;1;0",
//                   "lview;Font;;Window;ListviewFont;1;0"});
//   init->Load();                               // sets every listed property from the file
//   init->Save();                               // writes them back (lines ending ";1" skipped)
//   int tag = init->ReadInteger("SPOLOCNE", "tag", 0);
//   init->WriteInteger("SPOLOCNE", "tag", 1);  // throws EIniFileException when it cannot write
//
// An item line has seven ";"-separated fields: component; property; default; section; key;
// (unused, "1"); do-not-save flag ("1" skips the line in Save). The component is the form
// itself (its objectName) or a descendant found by objectName, both ignoring letter case.
//
// The property is found, ignoring letter case, in this order:
//   1. a Q_PROPERTY declared by the object's own class (not by a Qt class): a form's widget
//      class exposes a VCL property directly this way, e.g.
//          Q_PROPERTY(TViewStyle ViewStyle READ viewStyle WRITE setViewStyle)
//      with the enumeration made known by Q_ENUM (its value names are the texts in the file);
//   2. the table of VCL names in PropertyAccess.h (Left, Top, Width, Height, Checked, Text,
//      Caption, ItemIndex, PageIndex, Position, Enabled, Visible, Hint, Font);
//   3. any other Q_PROPERTY of that name.
// Values cross the file as texts by the property's type: Booleans "1"/"0", integers as decimal
// numbers, enumerations and sets by value names, colours by identifier ("clRed") or number,
// string lists joined by "|", fonts as "Charset|Color|Height|Name|Pitch|Size|Style".
//
// Every operation opens the file for its own duration; nothing is cached.
class TIniOut : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(TRegRoots RegistryRoot READ RegistryRoot WRITE setRegistryRoot)

public:
    enum TRegRoots {
        CLASSES_ROOT,
        CURRENT_USER,
        LOCAL_MACHINE,
        USERS,
        PERFORMANCE_DATA,
        CURRENT_CONFIG,
        DYN_DATA
    };
    Q_ENUM(TRegRoots)

    explicit TIniOut(QObject* owner = nullptr);

    QString FileName() const { return FileName_; }
    // Keeps a name ending in ".ini" (any case) as given; replaces another extension by ".INI"
    // and appends ".INI" to a name without one. Never changes the letter case of the path.
    void setFileName(const QString& name);

    const QStringList& Items() const { return Items_; }
    void setItems(const QStringList& items) { Items_ = items; }

    TRegRoots RegistryRoot() const { return RegistryRoot_; }
    void setRegistryRoot(TRegRoots root) { RegistryRoot_ = root; }

    // Both refuse with a message box when no file name was set, and throw std::bad_cast when
    // the owner is not a widget. A failure on one line is passed over; the others still run.
    void Load();
    void Save();

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    int ReadInteger(const QString& Section, const QString& Ident, int Default);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);

    // Field Index (from 0) of Line split at Separator, with characters 0 to 32 trimmed from
    // both ends; a field past the last separator is empty.
    static QString ItemField(const QString& Line, int Index, QChar Separator);
    // A line is used when its component, property, section or key field is not empty.
    static bool ItemValid(const QString& Line);

private:
    bool CheckFileName() const;
    QObject* FindTarget(QWidget* form, const QString& name) const;

    QString FileName_;
    QStringList Items_;
    TRegRoots RegistryRoot_ = CURRENT_USER;
};
