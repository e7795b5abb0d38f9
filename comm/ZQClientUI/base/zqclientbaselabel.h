#pragma once

#include "iwidgetbase.h"

#include <QLabel>

class QSvgRenderer;

// Themed text and picture label: kit font and scaling, enabled and disabled text colours, optional
// eliding with the full text as tool tip, and an optional png or svg picture painted over it.
class zqclientbaselabel : public QLabel, public IStyleSheetBase, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientbaselabel(QWidget *parent = nullptr);
    zqclientbaselabel(const QString &text, QWidget *parent = nullptr);
    ~zqclientbaselabel() override;

    void setText(const QString &text);
    QString getText() const { return m_fullText; }
    void setElideText(bool on, Qt::TextElideMode mode = Qt::ElideRight, double maxWidth = 0);
    void setImage(const QString &path, const QRect &viewBox = QRect());
    QString getImagePath() const { return m_imagePath; }

    void setBackgroundColor(const QColor &color) { m_background = color; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    void setBorderRadius(double radius) { m_metrics[0] = radius; }
    void setPadding(double padding) { m_metrics[1] = padding; }

    void setBaseFont(const QFont &font) { m_baseFont = font; }
    QFont getBaseFont() const { return m_baseFont; }
    void setFontPixelSize(int size) { m_baseFont.setPixelSize(size); }
    void setBold(bool bold) { m_baseFont.setWeight(bold ? QFont::Bold : QFont::Normal); }
    void setFontWeight(int weight);

    void refreshStyleSheet() { updateStyleSheet(m_scale); }
    void refreshFont();
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void init();
    void updateElidedText();

    bool m_notShown = true;
    QFont m_baseFont;
    QColor m_background{0, 0, 0, 0};
    QColor m_textColor;
    QList<double> m_metrics{0, 0}; // border radius, padding
    QString m_imagePath;
    QSvgRenderer *m_svg = nullptr;
    QPixmap *m_pixmap = nullptr;
    QString m_fullText;
    double m_scaledMaxWidth = 0;
    double m_baseMaxWidth = 0;
    bool m_elide = false;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    double m_scale = 1.0;
};
