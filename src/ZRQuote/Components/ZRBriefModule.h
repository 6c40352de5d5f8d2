#pragma once

#include "ZRQuote/Components/TplZRCodeFollowModule.h"

#include <QLatin1String>

class ZRQuoteBriefWidget;

extern template class ZRQUOTE_EXPORT TplZRCodeFollowModule<ZRQuoteBriefWidget>;

// The "quote.brief" card: the quote brief of the followed security with its
// watch-list control. US codes open expanded and others collapsed until the
// user toggles the card; from then on the user's choice holds and is saved.
// The help buttons open the platform's articles in a phone-page popup.
class ZRQUOTE_EXPORT ZRBriefModule : public TplZRCodeFollowModule<ZRQuoteBriefWidget>
{
public:
    explicit ZRBriefModule(const QString &code);
    ~ZRBriefModule() override;

    void followCode(const QString &code) override;
    QJsonObject saveState() override;
    void restoreState(const QJsonObject &state) override;
    bool wantsStretch() override { return true; }

    bool expanded() const { return m_expanded; }
    bool expandedByUser() const { return m_expandedByUser; }

    // A help article of the platform's H5 host over the host's window; a
    // warning only without the web-view module or a host.
    static void openHelpArticle(QWidget *host, QLatin1String path, const QString &title);

protected:
    ZRQuoteBriefWidget *makeView(QWidget *parent) override;

private:
    void applyExpandRule();

    bool m_expanded = false;
    bool m_expandedByUser = false;
};
