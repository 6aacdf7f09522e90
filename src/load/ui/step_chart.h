#pragma once
// The step chart of a schedule: one line through (T1, P) and (T2, P) of every interval, every
// typed hour labelled on the time axis (in staggered rows where hours lie close).

#include "load/schedule.h"

#include <QChartView>
#include <QImage>

#include <memory>

class QCategoryAxis;
class QValueAxis;

namespace ses {

class HourLabels;

class StepChart : public QChartView {
public:
    explicit StepChart(QWidget* parent = nullptr);
    ~StepChart() override;

    // Redraws the chart from an interval table that passed the interval test.
    void draw(const IntervalTexts& rows);
    // Removes the line and the axes; the title stays.
    void clear();
    bool isEmpty() const;
    // The hour labels under the time axis, as they stand.
    const HourLabels& hourLabels() const { return *m_labels; }
    // The chart for the report, drawn at one size whatever the window's, its hours labelled for
    // that size.
    QImage picture();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the hour labels for the chart's present size.
    void labelHours();

    // Kept for the chart's lifetime and hidden while it is empty: axes removed from a chart
    // leave their drawing behind until the event loop runs again.
    QCategoryAxis* m_time;
    QValueAxis* m_power;
    std::unique_ptr<HourLabels> m_labels;
};

} // namespace ses
