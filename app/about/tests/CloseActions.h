#pragma once

#include "about/TAboutF.h"
#include "testsupport/WindowParts.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <vector>

// The ways a user closes the about box: Esc, both Enter keys and its OK button.
namespace abouttest {

struct CloseAction {
    const char* name;
    std::function<void(TAboutF&)> act;
};

inline const std::vector<CloseAction>& closeActions() {
    static const std::vector<CloseAction> actions{
        {"Esc", [](TAboutF& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"Enter", [](TAboutF& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Enter on the keypad",
         [](TAboutF& box) { QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"OK",
         [](TAboutF& box) {
             QTest::mouseClick(parts::find<QPushButton>(&box, "SpeedButton1"), Qt::LeftButton);
         }},
    };
    return actions;
}

} // namespace abouttest
