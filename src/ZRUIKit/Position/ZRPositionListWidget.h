#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QJsonObject>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <string>

struct ZRHoldPosition;

// The holdings of the trade account: value, cost and profit and loss in trend
// colours, searched by code or name, sorted by five columns, fitted to their
// content and the width at hand. Fetches on start, every 60 s while started
// and 500 ms after the last holdings or order update; only the newest fetch's
// answer is applied. Main thread.
class ZRUIKIT_EXPORT ZRPositionListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZRPositionListWidget(QWidget *parent = nullptr);
    ~ZRPositionListWidget() override;

    void start();
    void stop();
    // Fetches now, started or not.
    void refresh();

    QJsonObject saveState() const;
    // A state of any shape restores what still applies of it.
    void restoreState(const QJsonObject &state);

    // "up", "down", "stable", or empty for a text that is no number.
    static QString toneOf(const std::string &value);
    // The cell map of a holding's column; empty outside the ten columns.
    static QVariantMap cellValue(const ZRHoldPosition &holding, int column);
    static int columnIndexOfKey(const QString &key);

    // For the host's tests and demos.
    int rowCount() const;
    const ZRHoldPosition *holdingAt(int row) const;
    int sortColumn() const;

Q_SIGNALS:
    void viewStateChanged();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Private;

    // Logout: stops and empties the table, so nothing of the account stays.
    void clearAfterLogout();
    void applySearchFilter();
    void rebuildRows();
    bool sortRows(int column, Qt::SortOrder order);
    bool rowLessThan(int a, int b) const;
    void headerClicked(int section);
    void showColumnMenu();
    void fitColumns();
    void measureContentWidths();
    void retranslate();
    void setEmptyText(unsigned int id);

    std::unique_ptr<Private> d;
};
