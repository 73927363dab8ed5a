#include "rewrite/TRewrF.h"

#include "rewrite/QuestionLabel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The answer, one per thread and shared by every window on it: each question starts it at 0,
// a button sets it, any other way of closing leaves it.
thread_local int32_t Answer = TRewrF::Cancel;

struct Geometry {
    QSize client;
    int messageHeight;
};

Geometry geometryOf(TRewrF::Variant variant) {
    if (variant == TRewrF::Variant::Job)
        return {{467, 73}, 40};
    return {{468, 69}, 36};
}

const QString kBefore = QStringLiteral("Súbor ");

QString questionAfterPath(TRewrF::Variant variant) {
    const QString question = QStringLiteral(" už existuje. Chcete ho prepísať?");
    if (variant == TRewrF::Variant::Module)
        return question + QStringLiteral(" Pôvodný súbor bude odstránený!");
    return question;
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

    messg_ = new QuestionLabel(this);
    messg_->setText(
        QStringLiteral("Súbor už existuje. Chcete ho prepísať? Pôvodný súbor bude odstránený!"));
    messg_->setObjectName("messg");
    messg = messg_;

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
    fitToFont();
}

void TRewrF::fitToFont() {
    // The designed size holds for the original platform's small font. In a larger one the
    // window grows until the five captions and the sentences around the path show whole; the
    // path itself never widens it (it is shortened in its middle).
    const Geometry designed = geometryOf(variant_);
    ensurePolished();
    const int width = std::max(designed.client.width(), layout()->totalSizeHint().width());
    const int textWidth =
        width - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    // The sentences with a path of one line at least.
    const int sentences =
        messg_->heightOf(kBefore + QStringLiteral("…") + questionAfterPath(variant_), textWidth);
    messg_->setFixedHeight(
        std::max(designed.messageHeight, sentences + messg_->fontMetrics().lineSpacing()));
    layout()->invalidate();
    setFixedSize(width, std::max(designed.client.height(), layout()->totalSizeHint().height()));
}

int32_t TRewrF::execute(const QString& FileName) {
    Answer = Cancel;
    messg_->setQuestion(kBefore, FileName, questionAfterPath(variant_));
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
