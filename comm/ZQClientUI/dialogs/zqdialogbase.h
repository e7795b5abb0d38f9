#pragma once

#include "iwidgetbase.h"
#include "widget_dialogbase.h"
#include "zqdialogbasetitlebar.h"

#include <QDialog>
#include <QMargins>

class QVBoxLayout;

// Frameless themed dialog that hosts a Widget_DialogBase content with its own title bar, a soft shadow,
// dragging and scaling, and ends exec with the content's result (closing gives -1).
class zqdialogbase : public QDialog, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    zqdialogbase(QWidget *content, const QString &title, QWidget *parent = nullptr);

    zqDialogBaseTitleBar *getTitleBar() const { return m_titleBar; }
    QWidget *getContent() const { return m_content; }
    // The object a content passed with result 1; kept until the dialog is destroyed.
    QObject *resultObject() const { return m_resultObject; }
    int titleBarHeight() const { return m_titleBarHeight; }
    void setCloseButtonVisible(bool visible);
    void setMinimizeButtonVisible(bool visible);
    void setShadowEnabled(bool on);
    bool shadowEnabled() const { return m_shadow; }
    void setStayOnTop(bool on);
    void detachAsWindow();
    double currentScale() const { return m_scale; }

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;
    void setBaseHeight(double height) override;

    static constexpr int kShadowMargin = 8;

signals:
    void SendCloseReq();

public slots:
    void reject() override;
    void closeDialog();
    void MoveWindow(QPoint delta);
    void doneResponse(ResultType result, QObject *object);
    void changeSize(qreal width, qreal height);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QObject *m_resultObject = nullptr;
    zqDialogBaseTitleBar *m_titleBar = nullptr;
    QWidget *m_panel = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_outerLayout = nullptr;
    QVBoxLayout *m_innerLayout = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QMargins m_shadowMargins{kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin};
    double m_scale = -1;
    double m_radius = 0;
    QString m_background;
    QString m_titleBackground;
    int m_contentBorder = 0;
    bool m_shadow = true;
    int m_titleBarHeight = 32;
};
