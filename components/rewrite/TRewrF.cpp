#include "rewrite/TRewrF.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// The answer, one per thread and shared by every window on it: each question starts it at 0,
// a button sets it, any other way of closing leaves it.
thread_local int32_t Answer = TRewrF::Cancel;

// A label that also breaks a word too long for a line: paths often have no blank to wrap at.
// What does not fit stays in the tool tip.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter.drawText(QRectF(contentsRect()), text(), option);
    }
};

struct Geometry {
    QSize client;
    int messageHeight;
};

Geometry geometryOf(TRewrF::Variant variant) {
    if (variant == TRewrF::Variant::Job)
        return {{467, 73}, 40};
    return {{468, 69}, 36};
}

} // namespace

TRewrF::TRewrF(Variant variant, QWidget* parent) : QDialog(parent), variant_(variant) {
    setObjectName("RewrF");
    setWindowTitle(QStringLiteral("Prepísať súbor"));
    if (variant == Variant::Job)
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    else
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    const Geometry geometry = geometryOf(variant);
    setFixedSize(geometry.client);

    messg = new WrappingLabel(
        QStringLiteral("Súbor už existuje. Chcete ho prepísať? Pôvodný súbor bude odstránený!"),
        this);
    messg->setObjectName("messg");
    messg->setTextFormat(Qt::PlainText);
    messg->setWordWrap(true);
    messg->setFixedHeight(geometry.messageHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    const struct {
        QPushButton** button;
        const char* name;
        QString text;
        void (TRewrF::*click)();
    } table[] = {
        {&BitBtn1, "BitBtn1", QStringLiteral("Prepísať"), &TRewrF::BitBtn1Click},
        {&BitBtn2, "BitBtn2", QStringLiteral("Prepísať všetko"), &TRewrF::BitBtn2Click},
        {&BitBtn3, "BitBtn3", QStringLiteral("Preskočiť"), &TRewrF::BitBtn3Click},
        {&BitBtn4, "BitBtn4", QStringLiteral("Preskočiť všetko"), &TRewrF::BitBtn4Click},
        {&BitBtn5, "BitBtn5", QStringLiteral("Storno"), &TRewrF::BitBtn5Click},
    };
    for (const auto& entry : table) {
        auto* button = new QPushButton(entry.text, Panel1);
        button->setObjectName(entry.name);
        // Five buttons share the width whatever the font; none pushes another out.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, entry.click);
        buttons->addWidget(button);
        *entry.button = button;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 2, 10, 4);
    layout->setSpacing(0);
    layout->addWidget(messg);
    layout->addStretch();
    layout->addWidget(Panel1);
}

int32_t TRewrF::execute(const QString& FileName) {
    Answer = Cancel;
    QString text =
        QStringLiteral("Súbor ") + FileName + QStringLiteral(" už existuje. Chcete ho prepísať?");
    if (variant_ == Variant::Module)
        text += QStringLiteral(" Pôvodný súbor bude odstránený!");
    messg->setText(text);
    messg->setToolTip(text);
    if (variant_ == Variant::Job) {
        move(192, 107);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    exec();
    return Answer;
}

void TRewrF::BitBtn1Click() {
    answerAndClose(Overwrite);
}

void TRewrF::BitBtn2Click() {
    answerAndClose(OverwriteAll);
}

void TRewrF::BitBtn3Click() {
    answerAndClose(Skip);
}

void TRewrF::BitBtn4Click() {
    answerAndClose(SkipAll);
}

void TRewrF::BitBtn5Click() {
    answerAndClose(Cancel);
}

void TRewrF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The batch module's window hands Enter to "Prepísať" explicitly; the job variant has no
    // such handler and gets the same from the tab order, BitBtn1 being the first button.
    if (variant_ == Variant::Module)
        BitBtn1->setFocus();
}

void TRewrF::answerAndClose(int32_t answer) {
    Answer = answer;
    accept();
}
