#pragma once

#include "zqclientbaseframe.h"

#include <QPointer>
#include <QVector>

class QWidget;
class zqclientbaselabel;
class zqclientbasespinbox;
class zqclienticonpushbtn;
class zqclientslider;

// Pop-up that adjusts the picture of the selected live window. It only holds the values shown; its owner
// fills it and applies what it requests.
class PreviewRgbPanel : public zqclientbaseframe
{
    Q_OBJECT
public:
    static constexpr int kInfoText = 789;
    static constexpr int kApplyText = 788;
    static constexpr int kDefaultText = 53;
    static constexpr int kMaxValue = 255;
    enum Row { Colour = 0, Brightness, Contrast, Saturation, Sharpness, RowCount };

    explicit PreviewRgbPanel(QWidget *parent = nullptr);

    // Colour, brightness, contrast, saturation, sharpness.
    QVector<quint8> getValues() const;
    void setValues(int colour, int brightness, int contrast, int saturation, int sharpness);

    zqclientslider *slider(Row row) const { return m_sliders[row]; }
    zqclientbasespinbox *spinBox(Row row) const { return m_spinBoxes[row]; }
    zqclienticonpushbtn *defaultButton() const { return mDefaultRGB; }
    zqclienticonpushbtn *applyButton() const { return mRefreshRGB; }

    // The frame may close while the panel is open; a freed frame reads as null.
    QPointer<QWidget> targetFrame;

signals:
    void refreshRgbRequest();
    void resetRgbRequest();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();

    zqclienticonpushbtn *m_iconButtons[RowCount] = {};
    zqclientslider *m_sliders[RowCount] = {};
    zqclientbasespinbox *m_spinBoxes[RowCount] = {};
    zqclientbaselabel *m_infoLabel = nullptr;
    zqclienticonpushbtn *mRefreshRGB = nullptr;
    zqclienticonpushbtn *mDefaultRGB = nullptr;
};
