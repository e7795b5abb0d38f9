#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// Shows one cell of a sprite of square cells through a border-image style sheet; shared by the round PTZ controls.
class zqPtzSpriteStyle
{
public:
    // Learns the sprite's size and cuts it into cells row by row; false when the picture cannot be read.
    bool load(const QString &imagePath, int cellSize);
    // The style sheet that leaves only that cell visible; empty for a cell the sprite lacks.
    QString styleSheet(int cell) const;
    int cellCount() const { return m_slices.size(); }
    const QString &imagePath() const { return m_imagePath; }
    const QStringList &slices() const { return m_slices; }

    static QStringList cutCells(const QSize &spriteSize, int cellSize);

private:
    QString m_imagePath;
    QStringList m_slices;
};
