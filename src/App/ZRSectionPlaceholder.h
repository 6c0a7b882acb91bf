#pragma once
// The stand-in screen of a section whose own screen is not there yet: it shows the section's
// title (its sidebar tooltip), nothing else, and answers the calls the shell makes on section
// screens, keeping what it was told.

#include <QString>
#include <QWidget>

class QLabel;

class ZRSectionPlaceholder : public QWidget
{
    Q_OBJECT

public:
    ZRSectionPlaceholder(const QString &className, const QString &title, QWidget *parent = nullptr);

    QString className() const { return m_className; }
    QString title() const { return m_title; }

    // List screens.
    void setCanSort(bool canSort) { m_canSort = canSort; }
    void setCanReorder(bool canReorder) { m_canReorder = canReorder; }
    bool canSort() const { return m_canSort; }
    bool canReorder() const { return m_canReorder; }

    // Items screen.
    void setPreselectedItemID(const QString &itemID);
    QString preselectedItemID() const { return m_preselectedItemID; }

    // Chart screens.
    void refreshView() { ++m_refreshCount; }
    void updateChart() { ++m_refreshCount; }
    void setMyCurrentZR(double value) { m_currentZR = value; }
    void redrawCountryComparison() { ++m_refreshCount; }
    int refreshCount() const { return m_refreshCount; }
    double currentZR() const { return m_currentZR; }

private:
    QString m_className;
    QString m_title;
    bool m_canSort = false;
    bool m_canReorder = false;
    QString m_preselectedItemID;
    int m_refreshCount = 0;
    double m_currentZR = 0;
};
