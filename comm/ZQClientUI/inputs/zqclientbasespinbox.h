#pragma once

#include "iwidgetbase.h"
#include "zqkitcommon.h"

#include <QSpinBox>

// The kit's integer input: its width follows its text, and out-of-range input is corrected as soon as it
// can no longer become valid, else on Return or when the focus leaves.
class zqclientbasespinbox : public QSpinBox, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbasespinbox(QWidget *parent = nullptr);

    void setBorderRadius(double radius) { m_style.borderRadius = radius; }
    int textWidth() const { return m_textWidth; }
    // Whether a text outside the range may still grow into it while it is being typed.
    bool couldBecomeValid(const QString &text) const;

    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;
    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

    static constexpr int kCorrectionDelayMs = 10;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void valueChangedSlot(const QString &text);
    void onTextChanged(const QString &text);

private:
    void correctRange();

    QFont m_baseFont;
    QMargins m_baseMargins{5, 0, 5, 0};
    KitSpinStyle m_style;
    int m_textWidth = 40;
    double m_scale = 1.0;
    bool m_busy = false;
};
