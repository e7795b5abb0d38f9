#include "zqptzspritestyle.h"

#include <QImageReader>

namespace {
const char kStyleTemplate[] = "QWidget{border-image:url(%1) %2;}";
}

QStringList zqPtzSpriteStyle::cutCells(const QSize &spriteSize, int cellSize)
{
    QStringList slices;
    if (cellSize <= 0)
        return slices;
    const int w = spriteSize.width(), h = spriteSize.height();
    for (int i = 0; i < h / cellSize; ++i) {
        for (int j = 0; j < w / cellSize; ++j) {
            slices << QStringLiteral("%1 %2 %3 %4")
                          .arg(i * cellSize)
                          .arg(w - cellSize * (j + 1))
                          .arg(h - cellSize * (i + 1))
                          .arg(cellSize * j);
        }
    }
    return slices;
}

bool zqPtzSpriteStyle::load(const QString &imagePath, int cellSize)
{
    m_imagePath = imagePath;
    const QSize size = QImageReader(imagePath).size();
    m_slices = cutCells(size.isValid() ? size : QSize(), cellSize);
    return !m_slices.isEmpty();
}

QString zqPtzSpriteStyle::styleSheet(int cell) const
{
    if (cell < 0 || cell >= m_slices.size())
        return QString();
    return QString::fromLatin1(kStyleTemplate).arg(m_imagePath, m_slices.at(cell));
}
