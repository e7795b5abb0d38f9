#pragma once

#include "zqclientbaseframe.h"

// The file-management page ("File_Management").
class Widget_FileManagement : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit Widget_FileManagement(QWidget *parent = nullptr);
};
