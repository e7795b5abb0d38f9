#pragma once

#include <QMargins>
#include <QSize>

class QObject;
class QString;

// Base size of a kit widget in 96-dpi pixels (0 = not fixed) and the entry of a window's scale.
class IWidgetBase
{
public:
    virtual ~IWidgetBase() = default;
    virtual void setScale(double scale) = 0;
    virtual void setBaseWidth(double width) { m_baseWidth = width; }
    virtual void setBaseHeight(double height) { m_baseHeight = height; }
    virtual void setBaseSize(double width, double height)
    {
        m_baseWidth = width;
        m_baseHeight = height;
    }
    virtual double baseWidth() const { return m_baseWidth; }
    virtual double baseHeight() const { return m_baseHeight; }

protected:
    double m_baseWidth = 0;
    double m_baseHeight = 0;
};

// Rebuilds a widget's style sheet from its stored colours and base metrics times the scale.
class IStyleSheetBase
{
public:
    virtual ~IStyleSheetBase() = default;
    virtual void updateStyleSheet(double scale) = 0;
};

// Loads the theme icon of each state from a full resource or file path.
class IiconBase
{
public:
    virtual ~IiconBase() = default;
    virtual void setIcon(const QString &path) = 0;
};

// Base margins and spacings a container records for each of its layouts the first time it sees it.
struct LayoutMetrics
{
    QMargins margins;
    int spacing = 0;
    int horizontalSpacing = 0;
    int verticalSpacing = 0;
};

// Width and height each rounded half up after scaling; used for icon sizes.
QSize scaleSize(const QSize &size, double factor);

// The kit interface of an object, or null for a plain Qt object.
IWidgetBase *kitWidgetBase(QObject *object);
