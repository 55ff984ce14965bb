/*
 * Keeps the seven parameters as plain doubles in the dialog and moves them between three places:
 * the text fields, a CQaPar7Cvt, and the results of a file load or the calculator. The doubles are
 * the hub: DoDataExchange links them to the fields, while takeParameters and writeTo link them to
 * a converter. Code that changes the doubles has to call UpdateData(false) to show them, and code
 * that needs what was typed has to call UpdateData(true) first. The path travels separately in
 * m_pathText.
 */
#include "ui/Par7Dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <qageocvt/QaPar7Cvt.h>

#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/SolvePar7Dlg.h"

namespace qageocvt::ui {
namespace {

// The widest text a field shows: 15 significant digits with sign, point and a
// three-digit exponent.
constexpr const char* kWidestNumber = "-1.23456789012345e-005";
constexpr int kFieldPadding = 16;

// The minimum width is measured with the field's own font, so the longest number fits whatever
// font the platform gives.
QLineEdit* numberField(int id, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(controlName(id));
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(kWidestNumber) + kFieldPadding);
  return field;
}

QPushButton* commandButton(const QString& text, int id, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(controlName(id));
  // With auto-default on, Enter presses this button while it has the focus.
  button->setAutoDefault(true);
  return button;
}

// Three labelled fields in a group, one row each.
QGroupBox* fieldGroup(const QString& title, const QString (&labels)[3], QLineEdit* (&fields)[3],
                      const int (&ids)[3], QWidget* parent) {
  // The new fields go back to the caller through the fields array. Index i ties a label, a field
  // and an id to one grid row, so the three arrays must list their entries in the same order.
  auto* group = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < 3; ++i) {
    fields[i] = numberField(ids[i], group);
    auto* label = new QLabel(labels[i], group);
    label->setBuddy(fields[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(fields[i], i, 1);
  }
  grid->setColumnStretch(1, 1);
  return group;
}

}  // namespace

CPar7Dlg::CPar7Dlg(QWidget* parent) : ExchangeDialog(parent) {
  setObjectName(controlName(kIdd));
  setWindowTitle(tr("Param7 Setting"));

  // Receives the fields in label order, so index 0 is Dx and index 2 is Dz; the assignments below
  // rely on that.
  QLineEdit* offsets[3];
  auto* offsetGroup = fieldGroup(tr("Offset"), {tr("Dx(m)"), tr("Dy(m)"), tr("Dz(m)")}, offsets,
                                 {kIdDx, kIdDy, kIdDz}, this);
  m_dxEdit = offsets[0];
  m_dyEdit = offsets[1];
  m_dzEdit = offsets[2];
  QLineEdit* rotations[3];
  auto* rotationGroup = fieldGroup(tr("Rotation"), {tr("Rx(rad)"), tr("Ry(rad)"), tr("Rz(rad)")},
                                   rotations, {kIdRx, kIdRy, kIdRz}, this);
  m_rxEdit = rotations[0];
  m_ryEdit = rotations[1];
  m_rzEdit = rotations[2];

  m_scaleEdit = numberField(kIdScale, this);
  auto* scaleLabel = new QLabel(tr("Scale"), this);
  scaleLabel->setBuddy(m_scaleEdit);
  auto* calculator = commandButton(tr("Calc By GCPs"), kIdCalculator, this);
  auto* scaleRow = new QHBoxLayout;
  scaleRow->addWidget(scaleLabel);
  scaleRow->addWidget(m_scaleEdit, 1);
  scaleRow->addSpacing(12);
  scaleRow->addWidget(calculator);

  auto* load = commandButton(tr("Load From File.."), kIdLoad, this);
  auto* save = commandButton(tr("Save To File.."), kIdSave, this);
  auto* ok = new QPushButton(tr("OK"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  bindStandardButtons(ok, cancel);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(load);
  bottom->addWidget(save);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);

  auto* groups = new QHBoxLayout;
  groups->addWidget(offsetGroup);
  groups->addWidget(rotationGroup);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(scaleRow);
  layout->addLayout(bottom);
  // Ties the window to the layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(calculator, &QPushButton::clicked, this, [this] { OnCalculator(); });
}

// Fills the doubles only. The fields show the old values until UpdateData(false), and m_pathText
// is left alone.
void CPar7Dlg::takeParameters(const CQaPar7Cvt& parameters) {
  parameters.Get_Cvt_Par(&m_dx, &m_dy, &m_dz, &m_rx, &m_ry, &m_rz, &m_scale);
}

void CPar7Dlg::readFrom(const CQaPar7Cvt& parameters) {
  takeParameters(parameters);
  m_pathText = parameters.GetFilePN();
}

// Hands over the doubles, not the field texts, so typed changes count only after an exchange has
// read them.
void CPar7Dlg::writeTo(CQaPar7Cvt& parameters) const {
  parameters.Set_Cvt_Par(m_dx, m_dy, m_dz, m_rx, m_ry, m_rz, m_scale);
}

// Each call pairs a field with its own double, so this sequence, with Ry before Rx, is independent
// of the argument order of Get_Cvt_Par and Set_Cvt_Par.
void CPar7Dlg::DoDataExchange(DataExchange& dx) {
  dx.text(m_dxEdit, m_dx);
  dx.text(m_dyEdit, m_dy);
  dx.text(m_dzEdit, m_dz);
  dx.text(m_scaleEdit, m_scale);
  dx.text(m_ryEdit, m_ry);
  dx.text(m_rxEdit, m_rx);
  dx.text(m_rzEdit, m_rz);
}

void CPar7Dlg::OnLoad() {
  // A cancelled chooser returns here, before the parameters or the fields are touched.
  if (!chooseGcdFileToLoad(this, tr("Load From File..").toStdString(), m_pathText)) return;
  CQaPar7Cvt loaded;
  loaded.Load4File(m_pathText.c_str());
  takeParameters(loaded);
  UpdateData(false);
}

void CPar7Dlg::OnSave() {
  // Reads the fields before the chooser opens, so the file gets what is typed now and not the
  // values of the last exchange.
  UpdateData(true);
  if (!chooseParameterFile(this, FileChooserMode::save, tr("Save To File..").toStdString(),
                           kGcdExtension, kGcdFilter, m_pathText))
    return;
  // A local object does the writing, so the converter being edited is unchanged until the caller
  // runs writeTo.
  CQaPar7Cvt saved;
  writeTo(saved);
  if (!saved.Save2File(m_pathText.c_str())) showErrorBox(this, kSaveFailedText);
}

void CPar7Dlg::OnCalculator() {
  CSolvePar7Dlg calculator(this);
  // Any other way of closing the calculator keeps the current parameters.
  if (calculator.DoModal() != kIdOk) return;
  takeParameters(calculator.parameters());
  UpdateData(false);
}

}  // namespace qageocvt::ui
