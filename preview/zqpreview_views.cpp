// Saved views and view tours of the live view page.
#include "zqpreview.h"

#include "zqview.h"

void zqpreview::resumeTourView()
{
    if (m_nTourIndex < 0 || m_nTourIndex >= m_tourViews.size())
        return;
    m_pCurTourView = m_tourViews.at(m_nTourIndex);
}
