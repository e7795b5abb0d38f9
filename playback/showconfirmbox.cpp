#include "showconfirmbox.h"

#include "widget_confirmbox.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"

namespace {
constexpr int kQuestionText = 2856;
constexpr int kTitleText = 309;
} // namespace

bool showConfirmBox(QWidget *parent, const QString &leaving, const QString &entering)
{
    auto *box = new Widget_ConfirmBox(getLangText(kQuestionText).arg(leaving, entering));
    zqdialogbase dialog(box, getLangText(kTitleText), parent);
    dialog.activateWindow();
    return dialog.exec() == 0;
}
