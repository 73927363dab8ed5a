#pragma once

#include <QMetaProperty>
#include <QPointer>
#include <QString>

#include <optional>

// One property of one object as the settings store sees it: found by a VCL property name and
// read and written as text. The names are looked up, ignoring letter case, in this order:
//   1. a Q_PROPERTY declared by the object's own class (below its nearest Qt class), so that
//      a form's widget class can expose a VCL property directly;
//   2. the table of VCL names below;
//   3. any other Q_PROPERTY of the object.
//
//   VCL name    object                       Qt side
//   Left, Top   QWidget                      pos() / move() (a window's frame position)
//   Width,      QWidget                      size() / resize()
//     Height
//   Checked     QAction, QAbstractButton,    checked
//               QGroupBox
//   Text        QComboBox                    currentText
//               QLineEdit, QLabel, buttons,  text
//               QAction
//               QPlainTextEdit, QTextEdit    plainText
//   Caption     QAction, buttons, QLabel     text
//               QGroupBox                    title
//               other QWidget                windowTitle
//   ItemIndex   QComboBox                    currentIndex
//               QAbstractItemView            the current row (-1: none)
//               QButtonGroup                 the position of the checked button
//               other QWidget                the position of the checked one of its radio
//                                            buttons (a radio group)
//   PageIndex   QTabWidget, QStackedWidget   currentIndex
//   Position    QAbstractSlider, QSpinBox,   value
//               QProgressBar
//   Enabled,    QWidget, QAction             enabled, visible
//     Visible
//   Hint        QWidget, QAction             toolTip
//   Font        QWidget, QAction             font, with the text colour of the widget's
//                                            palette as the font's colour
//
// An event handler name (OnClick, ...) is no property here: the file never chooses code to run.
class PropertyAccess {
public:
    // The property of that name, or nullopt when the object has none.
    static std::optional<PropertyAccess> find(QObject* object, const QString& name);

    // The property's text; nullopt when there is nothing to write (no object referenced).
    std::optional<QString> text() const;
    // Applies the text; where it cannot be converted the property keeps its value. Object
    // references are looked up by name below form.
    void setText(const QString& text, QObject* form) const;

    // The descendant of root named name ignoring letter case, nearest first.
    static QObject* findComponent(QObject* root, const QString& name);

    enum class Route {
        Property, // a Q_PROPERTY, converted by its type
        Left,
        Top,
        Width,
        Height,
        ViewRow,
        ButtonGroupIndex,
        RadioIndex,
        WidgetFont,
    };

private:
    PropertyAccess(QObject* object, Route route, QMetaProperty property = {})
        : object_(object), route_(route), property_(property) {}

    QPointer<QObject> object_;
    Route route_;
    QMetaProperty property_;
};
