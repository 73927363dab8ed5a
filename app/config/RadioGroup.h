#pragma once

#include <QGroupBox>
#include <QStringList>

class QRadioButton;

// A framed group of radio buttons chosen by position, laid out in a number of columns. Its
// ItemIndex is what the settings store keeps and what other windows read.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)

public:
    RadioGroup(const QString& caption, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    // The position of the checked button, -1 when none is checked.
    int ItemIndex() const;
    // Checks the button at index; an index outside the items checks none.
    void setItemIndex(int index);
    QRadioButton* button(int index) const;
    int count() const { return int(buttons_.size()); }

private:
    QList<QRadioButton*> buttons_;
};
