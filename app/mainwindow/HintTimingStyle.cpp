/*
 * Answers the two tooltip timing hints with the class's fixed constants and passes every other
 * hint on to the wrapped style.
 */
#include "mainwindow/HintTimingStyle.h"

HintTimingStyle::HintTimingStyle(QStyle* base) : QProxyStyle(base) {}

int HintTimingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return kHintDelay;
    case SH_ToolTip_FallAsleepDelay:
        return kHintShowTime;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}
