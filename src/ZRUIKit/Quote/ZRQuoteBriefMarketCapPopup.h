#pragma once

// The small popup the brief card opens from its market value: one row per
// market currency (flag, name, amount and, for converted rows, the rate line)
// over a note. It shows rows the brief model formatted and formats nothing.

#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;
class ZRLabel;
class ZRSvgWidget;

class ZRUIKIT_EXPORT ZRQuoteBriefMarketCapPopup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 260;
    // Room for the soft shadow round the panel; none without a compositor.
    static constexpr int kShadowMargin = 40;
    static constexpr int kTopMargin = 8;
    static constexpr int kReopenGuardMs = 200;

    explicit ZRQuoteBriefMarketCapPopup(QWidget *parent = nullptr);
    ~ZRQuoteBriefMarketCapPopup() override;

    // An empty list only hides a shown popup.
    void setRows(const QList<ZRQuoteBriefMarketCapRow> &rows);
    // Hides a shown popup; otherwise opens right-aligned under the anchor,
    // unless it was hidden less than 200 ms ago (the press that closed it).
    void showFor(QWidget *anchor);

    int panelHeight() const { return m_panelHeight; }
    int noteBlockHeight() const { return m_noteBlockHeight; }
    QWidget *panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Panel;
    struct RowWidgets {
        QWidget *row = nullptr;
        ZRSvgWidget *flag = nullptr;
        ZRLabel *name = nullptr;
        ZRLabel *amount = nullptr;
        ZRLabel *rate = nullptr;
    };

    template <typename T>
    T *own(T *object);
    void ensureRows(int count);
    void applyRow(const RowWidgets &widgets, const ZRQuoteBriefMarketCapRow &row);
    void retranslate();
    void applyShadow();

    std::vector<QPointer<QObject>> m_owned;
    QWidget *m_panel = nullptr;
    ZRLabel *m_titleLabel = nullptr;
    ZRLabel *m_noteLabel = nullptr;
    QWidget *m_noteHost = nullptr;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_noteBlock = nullptr;
    int m_noteBlockHeight = 0;
    QList<RowWidgets> m_rows;
    int m_panelHeight = 0;
    qint64 m_lastHideMs = 0;
    QMargins m_shadowMargins;
};
