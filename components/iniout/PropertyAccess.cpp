/*
 * Maps a property name given as text to a way of reading and writing that property on a QObject as
 * text. find tries three sources in order: the properties declared by the object's own classes
 * below its nearest Qt class, then the rows of vclTable, which give names such as Left, Caption or
 * ItemIndex a Qt property or a special Route, then any property whose name matches ignoring case.
 * The returned PropertyAccess holds the object with either a QMetaProperty or a Route; text and
 * setText convert values through the propertytext helpers. findComponent resolves object
 * references by their objectName for pointer properties.
 */
#include "iniout/PropertyAccess.h"

#include "iniout/PropertyText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLocale>
#include <QQueue>
#include <QRadioButton>
#include <QWidget>

#include <iterator>

using namespace propertytext;
using Route = PropertyAccess::Route;

namespace {

// Names are matched ignoring case. qtProperty is read only for Route::Property; the other routes
// are handled in text and setText.
struct TableRow {
    const char* vclName;
    const char* className; // the row applies to objects that inherit this class
    Route route;
    const char* qtProperty; // for Route::Property
};

// Rows are tried from the top; the first that fits the object's class wins.
constexpr TableRow vclTable[] = {
    {"Left", "QWidget", Route::Left, nullptr},
    {"Top", "QWidget", Route::Top, nullptr},
    {"Width", "QWidget", Route::Width, nullptr},
    {"Height", "QWidget", Route::Height, nullptr},
    {"Checked", "QAction", Route::Property, "checked"},
    {"Checked", "QAbstractButton", Route::Property, "checked"},
    {"Checked", "QGroupBox", Route::Property, "checked"},
    {"Text", "QComboBox", Route::Property, "currentText"},
    {"Text", "QLineEdit", Route::Property, "text"},
    {"Text", "QLabel", Route::Property, "text"},
    {"Text", "QAbstractButton", Route::Property, "text"},
    {"Text", "QAction", Route::Property, "text"},
    {"Text", "QPlainTextEdit", Route::Property, "plainText"},
    {"Text", "QTextEdit", Route::Property, "plainText"},
    {"Caption", "QAction", Route::Property, "text"},
    {"Caption", "QAbstractButton", Route::Property, "text"},
    {"Caption", "QLabel", Route::Property, "text"},
    {"Caption", "QGroupBox", Route::Property, "title"},
    {"Caption", "QWidget", Route::Property, "windowTitle"},
    {"ItemIndex", "QComboBox", Route::Property, "currentIndex"},
    {"ItemIndex", "QAbstractItemView", Route::ViewRow, nullptr},
    {"ItemIndex", "QButtonGroup", Route::ButtonGroupIndex, nullptr},
    {"ItemIndex", "QWidget", Route::RadioIndex, nullptr},
    {"PageIndex", "QTabWidget", Route::Property, "currentIndex"},
    {"PageIndex", "QStackedWidget", Route::Property, "currentIndex"},
    {"Position", "QAbstractSlider", Route::Property, "value"},
    {"Position", "QSpinBox", Route::Property, "value"},
    {"Position", "QProgressBar", Route::Property, "value"},
    {"Enabled", "QWidget", Route::Property, "enabled"},
    {"Enabled", "QAction", Route::Property, "enabled"},
    {"Visible", "QWidget", Route::Property, "visible"},
    {"Visible", "QAction", Route::Property, "visible"},
    {"Hint", "QWidget", Route::Property, "toolTip"},
    {"Hint", "QAction", Route::Property, "toolTip"},
    {"Font", "QWidget", Route::WidgetFont, nullptr},
    {"Font", "QAction", Route::Property, "font"},
};

// For example "QLineEdit" counts as a Qt class and "Qux" does not. name[1] is read only after
// name[0] matched, so a one-letter name stays within its terminator.
bool isQtClass(const char* name) {
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

// Properties are indexed base class first, so a start index from skips everything inherited below
// it. The search returns the first match ignoring case, or -1.
int propertyIndex(const QMetaObject* meta, const QString& name, int from) {
    for (int i = from; i < meta->propertyCount(); ++i) {
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// findChildren searches all descendants by default, so radio buttons inside nested containers
// count too, in the order it returns them.
QList<QRadioButton*> radioButtons(QObject* object) {
    return object->findChildren<QRadioButton*>();
}

// Sets which button of a group is checked; -1 checks none, which exclusive groups refuse
// unless their exclusiveness is lifted for the moment.
template <typename Button>
void checkOnly(const QList<Button*>& buttons, int index, QButtonGroup* group = nullptr) {
    // An auto-exclusive button that is checked cannot be unchecked directly, so each button's
    // autoExclusive is lifted while it is set and then restored. An index that matches no button
    // unchecks them all.
    const bool wasExclusive = group && group->exclusive();
    if (wasExclusive)
        group->setExclusive(false);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        Button* button = buttons[i];
        const bool autoExclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(i == index);
        button->setAutoExclusive(autoExclusive);
    }
    if (wasExclusive)
        group->setExclusive(true);
}

template <typename Button> int checkedIndex(const QList<Button*>& buttons) {
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked())
            return int(i);
    }
    return -1;
}

// A non-widget has no screen of its own, so font sizes are converted at 96 dots per inch.
int dpiOf(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->logicalDpiY();
    return 96;
}

bool isIntegerType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Flag sets are checked before plain enums, so a flag property goes through fromSet. Doubles use
// the system locale with 15 significant digits, the same locale textToValue reads them back with.
std::optional<QString> propertyToText(QObject* object, const QMetaProperty& property) {
    const QVariant value = property.read(object);
    if (property.isFlagType())
        return fromSet(property.enumerator(), value.toInt());
    if (property.isEnumType())
        return fromEnum(property.enumerator(), value.toInt());
    const int id = property.metaType().id();
    if (isIntegerType(id))
        return QString::number(value.toLongLong());
    switch (id) {
    case QMetaType::Bool:
        return fromBool(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale::system().toString(value.toDouble(), 'g', 15);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QChar:
    case QMetaType::Char:
        return QString(value.toChar());
    case QMetaType::QStringList:
        return fromStringList(value.toStringList());
    case QMetaType::QColor:
        return fromColorNumber(numberFromColor(value.value<QColor>()));
    case QMetaType::QFont:
        return fromFont(value.value<QFont>(), clWindowText, dpiOf(object));
    default:
        break;
    }
    if (property.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject* referenced = value.value<QObject*>();
        if (!referenced)
            return std::nullopt; // no object: nothing to write
        return referenced->objectName();
    }
    // An empty text rather than nullopt: a nullopt here means only that a pointer property holds
    // no object.
    return QString(); // a kind without a text form
}

// Returns nullopt when the text cannot be converted, and setText then leaves the property as it
// was. A flag set always yields a value.
std::optional<QVariant> textToValue(QObject* object, const QMetaProperty& property,
                                    const QString& text, QObject* form) {
    if (property.isFlagType())
        return QVariant(toSet(property.enumerator(), text));
    if (property.isEnumType()) {
        if (const auto value = toEnum(property.enumerator(), text))
            return QVariant(*value);
        return std::nullopt;
    }
    const int id = property.metaType().id();
    if (isIntegerType(id)) {
        if (const auto value = toInt(text))
            return QVariant(*value);
        return std::nullopt;
    }
    switch (id) {
    case QMetaType::Bool:
        if (const auto value = toBool(text))
            return QVariant(*value);
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        const double value = QLocale::system().toDouble(text, &ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    case QMetaType::QString:
        return QVariant(text);
    case QMetaType::QChar:
    case QMetaType::Char:
        if (text.isEmpty())
            return std::nullopt;
        return QVariant(text.at(0));
    case QMetaType::QStringList:
        return QVariant(toStringList(text));
    case QMetaType::QColor:
        if (const auto number = toColorNumber(text)) {
            const QColor color = colorFromNumber(*number);
            if (color.isValid())
                return QVariant(color);
        }
        return std::nullopt;
    case QMetaType::QFont: {
        // Starts from the current font, so toFont changes only what the text gives; the colour it
        // parses is not used for a plain font property.
        QFont font = property.read(object).value<QFont>();
        qint32 color = clWindowText;
        toFont(text, font, color, dpiOf(object));
        return QVariant(font);
    }
    default:
        break;
    }
    if (property.metaType().flags() & QMetaType::PointerToQObject) {
        // Only an object found by name under form whose class inherits the property's declared
        // class is accepted; the QVariant is built from the property's meta type and the pointer's
        // address.
        QObject* named = form ? PropertyAccess::findComponent(form, text) : nullptr;
        const QMetaObject* wanted = property.metaType().metaObject();
        if (named && wanted && named->metaObject()->inherits(wanted))
            return QVariant(property.metaType(), &named);
    }
    return std::nullopt;
}

} // namespace

std::optional<PropertyAccess> PropertyAccess::find(QObject* object, const QString& name) {
    if (!object || name.isEmpty())
        return std::nullopt;
    const QMetaObject* meta = object->metaObject();

    // Walks up to the nearest Qt class. Its propertyCount is where the object's own properties
    // begin, so an own property named, say, "Text" takes precedence over the table rows. With no
    // Qt class at all, the search starts at 0.
    const QMetaObject* nearestQt = meta;
    while (nearestQt && !isQtClass(nearestQt->className()))
        nearestQt = nearestQt->superClass();
    const int ownFrom = nearestQt ? nearestQt->propertyCount() : 0;
    if (const int index = propertyIndex(meta, name, ownFrom); index >= 0)
        return PropertyAccess(object, Route::Property, meta->property(index));

    // The first row whose name matches and whose class fits wins. A RadioIndex row is skipped when
    // the object has no radio buttons, and a Property row whose Qt property is missing falls
    // through to the later rows.
    for (const TableRow& row : vclTable) {
        if (name.compare(QLatin1String(row.vclName), Qt::CaseInsensitive) != 0 ||
            !object->inherits(row.className))
            continue;
        if (row.route == Route::RadioIndex && radioButtons(object).isEmpty())
            continue;
        if (row.route != Route::Property)
            return PropertyAccess(object, row.route);
        const int index = meta->indexOfProperty(row.qtProperty);
        if (index >= 0)
            return PropertyAccess(object, Route::Property, meta->property(index));
    }

    // As a last resort, any property matches ignoring case, inherited Qt properties included.
    if (const int index = propertyIndex(meta, name, 0); index >= 0)
        return PropertyAccess(object, Route::Property, meta->property(index));
    return std::nullopt;
}

// The search is breadth-first, so a match at a shallower depth wins over a deeper one. root itself
// is never compared, and names are matched ignoring case.
QObject* PropertyAccess::findComponent(QObject* root, const QString& name) {
    if (!root || name.isEmpty())
        return nullptr;
    QQueue<QObject*> queue;
    queue.enqueue(root);
    while (!queue.isEmpty()) {
        for (QObject* child : queue.dequeue()->children()) {
            if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return child;
            queue.enqueue(child);
        }
    }
    return nullptr;
}

std::optional<QString> PropertyAccess::text() const {
    QObject* object = object_.data();
    if (!object)
        return std::nullopt;
    // The Left, Top, Width, Height and WidgetFont routes come only from QWidget rows, so widget is
    // non-null for them. The static casts below rely on the inherits check made in find.
    auto* widget = qobject_cast<QWidget*>(object);
    switch (route_) {
    case Route::Property:
        return propertyToText(object, property_);
    case Route::Left:
        return QString::number(widget->x());
    case Route::Top:
        return QString::number(widget->y());
    case Route::Width:
        return QString::number(widget->width());
    case Route::Height:
        return QString::number(widget->height());
    case Route::ViewRow: {
        const QModelIndex current = static_cast<QAbstractItemView*>(object)->currentIndex();
        return QString::number(current.isValid() ? current.row() : -1);
    }
    case Route::ButtonGroupIndex:
        return QString::number(checkedIndex(static_cast<QButtonGroup*>(object)->buttons()));
    case Route::RadioIndex:
        return QString::number(checkedIndex(radioButtons(object)));
    case Route::WidgetFont: {
        const QColor shown = widget->palette().color(QPalette::Text);
        // A text colour equal to the application's default for this widget is reported as
        // clWindowText; any other colour is reported as its colour number.
        const qint32 color = shown == QApplication::palette(widget).color(QPalette::Text)
                                 ? clWindowText
                                 : numberFromColor(shown);
        return fromFont(widget->font(), color, widget->logicalDpiY());
    }
    }
    return std::nullopt;
}

void PropertyAccess::setText(const QString& text, QObject* form) const {
    QObject* object = object_.data();
    if (!object)
        return;
    auto* widget = qobject_cast<QWidget*>(object);
    if (route_ == Route::Property) {
        if (const auto value = textToValue(object, property_, text, form))
            property_.write(object, *value);
        return;
    }
    if (route_ == Route::WidgetFont) {
        if (text.isEmpty())
            return; // the widget keeps its own font rather than turn it explicit
        QFont font = widget->font();
        const QColor shown = widget->palette().color(QPalette::Text);
        const qint32 before = numberFromColor(shown);
        qint32 color = before;
        toFont(text, font, color, widget->logicalDpiY());
        widget->setFont(font);
        const QColor wanted = colorFromNumber(color);
        // The palette changes only when the text gave a valid colour that differs from the shown
        // one. Setting both Text and WindowText colours editors and labels alike.
        if (color != before && wanted.isValid() && wanted != shown) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Text, wanted);
            palette.setColor(QPalette::WindowText, wanted);
            widget->setPalette(palette);
        }
        return;
    }
    // The remaining routes all need an integer; text that does not parse leaves the object
    // unchanged.
    const auto number = toInt(text);
    if (!number)
        return;
    switch (route_) {
    case Route::Left:
        widget->move(*number, widget->y());
        break;
    case Route::Top:
        widget->move(widget->x(), *number);
        break;
    case Route::Width:
        widget->resize(*number, widget->height());
        break;
    case Route::Height:
        widget->resize(widget->width(), *number);
        break;
    case Route::ViewRow: {
        auto* view = static_cast<QAbstractItemView*>(object);
        // A negative row clears the current index. A row beyond the model, or a view without a
        // model, is ignored; the row is set in column 0 under the root index.
        if (*number < 0)
            view->setCurrentIndex(QModelIndex());
        else if (view->model() && *number < view->model()->rowCount(view->rootIndex()))
            view->setCurrentIndex(view->model()->index(*number, 0, view->rootIndex()));
        break;
    }
    case Route::ButtonGroupIndex: {
        auto* group = static_cast<QButtonGroup*>(object);
        const auto buttons = group->buttons();
        // The index is clamped to the buttons: 5 with three buttons checks the last, and -7 checks
        // none. With no buttons both bounds are -1.
        checkOnly(buttons, std::clamp(*number, -1, int(buttons.size()) - 1), group);
        break;
    }
    case Route::RadioIndex: {
        const auto buttons = radioButtons(object);
        checkOnly(buttons, std::clamp(*number, -1, int(buttons.size()) - 1));
        break;
    }
    default:
        break;
    }
}
