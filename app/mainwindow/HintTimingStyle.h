#pragma once

#include <QProxyStyle>

// The program's style: a hint appears 200 ms after the mouse stops and stays 20 seconds.
class HintTimingStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int kHintDelay = 200;
    static constexpr int kHintShowTime = 20000;

    explicit HintTimingStyle(QStyle* base = nullptr);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
