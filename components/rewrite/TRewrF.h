#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class QuestionLabel;
class QWidget;

// The question whether an existing file may be replaced, with five answers. One class serves
// both deliverables that ask it, each linking its own copy: the batch module (Variant::Module)
// and the file library's copy and move jobs (Variant::Job).
//
//   TRewrF question(TRewrF::Variant::Job);     // one window per question, without an owner
//   int32_t answer = question.execute(path);   // full path of the file that would be replaced
//
// The answer means what the caller makes of it; both callers take 1 and 2 to replace, -1 and
// -2 to leave the file and skip, 0 to end the whole job, and remember 2 and -2 themselves.
//
// | button  | text               | answer             |
// | BitBtn1 | "Prepísať"         | 1  Overwrite       |
// | BitBtn2 | "Prepísať všetko"  | 2  OverwriteAll    |
// | BitBtn3 | "Preskočiť"        | -1 Skip            |
// | BitBtn4 | "Preskočiť všetko" | -2 SkipAll         |
// | BitBtn5 | "Storno"           | 0  Cancel          |
//
// Enter right after the window opens answers 1 in both variants (BitBtn1 has the focus and is
// the default button). Closing the window any other way (Esc, Alt+F4, the job variant's close
// box) sets no answer: execute() returns 0.
//
// The variants differ only in:
// | property     | Module                                  | Job                         |
// | border icons | none (no close box, no system menu)     | system menu and close box   |
// | position     | centred on the screen                   | left 192, top 107           |
// | client area  | 468 × 69                                | 467 × 73 (messg 40 high)    |
// | question     | "Súbor X už existuje. Chcete ho prepísať? Pôvodný súbor bude odstránený!" |
// |              |                      | "Súbor X už existuje. Chcete ho prepísať?"     |
//
// The client area is the designed one when the font is as small as the design's; in a larger
// font the window is as large as its five captions and its sentences need. A long path X is
// shortened in its middle, never the window widened by it.
class TRewrF : public QDialog {
    Q_OBJECT

public:
    enum class Variant { Module, Job };

    static constexpr int32_t Overwrite = 1;
    static constexpr int32_t OverwriteAll = 2;
    static constexpr int32_t Skip = -1;
    static constexpr int32_t SkipAll = -2;
    static constexpr int32_t Cancel = 0;

    explicit TRewrF(Variant variant = Variant::Module, QWidget* parent = nullptr);

    // Shows the question about FileName modally and returns the answer.
    int32_t execute(const QString& FileName);

    Variant variant() const { return variant_; }

    QLabel* messg = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void answerAndClose(int32_t answer);
    void fitToFont();

    Variant variant_;
    QuestionLabel* messg_ = nullptr;
};
