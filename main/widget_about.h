#pragma once

#include "widget_dialogbase.h"

class zqclientbaselabel;

// The content of the About dialog: icon, program name, version and two paragraphs; the frame closes it.
class Widget_About : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kTitleText = 322;

    explicit Widget_About(QWidget *parent = nullptr);

    // The program's name as shown: the file name of the program without ".exe".
    static QString applicationName(const QString &filePath);
    // The version followed by the processor architecture the program was built for, as "1.0.0(x64)".
    static QString versionText(const QString &version, const QString &architecture);
};
