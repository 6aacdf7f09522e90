#pragma once
// "Разбиение на равные массивы.": the power still to cover split into N equal arrays, N proposed
// as the least for which a controller of the variant's kind takes each array; the arrays formed
// by the array window's calculation.

#include "solar/equal_arrays.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QLineEdit;
class QSpinBox;

namespace ses {

class Prompter;
class TDataModule1;

class TEqualMasForm : public QDialog {
    Q_OBJECT
public:
    TEqualMasForm(TDataModule1& dm, const SolarSelection& sel, QWidget* parent = nullptr);

    // The arrays to add, once accepted; nullopt when cancelled or nothing fits.
    std::optional<EqualArrays> run();
    void setCount(int count);
    const EqualArraysPlan& plan() const { return m_plan; }

private:
    void recompute();

    const SolarSelection& m_sel;
    ControllerTest m_test;
    EqualArraysPlan m_plan;
    QLineEdit *m_required = nullptr, *m_strings = nullptr, *m_series = nullptr, *m_total = nullptr;
    QLabel* m_each = nullptr;
    QSpinBox* m_count = nullptr;
    QLabel *m_proposed = nullptr, *m_refusal = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace ses
