/*
 * Gives dialogs one route between members and controls: UpdateData builds a DataExchange for the
 * wanted direction and passes it to the derived class's DoDataExchange. DoModal shows the members
 * first and then runs the dialog, so values must be set before it is called.
 */
#include "ui/ExchangeDialog.h"

#include <QPushButton>

#include "ui/DialogSeam.h"

namespace qageocvt::ui {

namespace {
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
}  // namespace

ExchangeDialog::ExchangeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setModal(true);
}

int ExchangeDialog::DoModal() {
  OnInitDialog();
  return dialogSeam().runModal(*this) == QDialog::Accepted ? kIdOk : kIdCancel;
}

bool ExchangeDialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(this, saveAndValidate);
  DoDataExchange(dx);
  return !dx.failed();
}

void ExchangeDialog::OnInitDialog() {
  UpdateData(false);
}

void ExchangeDialog::OnOK() {
  // If the exchange fails, the dialog stays open.
  if (UpdateData(true)) accept();
}

void ExchangeDialog::bindStandardButtons(QPushButton* ok, QPushButton* cancel) {
  ok->setObjectName(controlName(kOkId));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  // The lambda calls the virtual OnOK, so a derived override runs; Cancel reads no fields.
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  cancel->setObjectName(controlName(kCancelId));
  cancel->setAutoDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString controlName(int id) {
  return QString::number(id);
}

}  // namespace qageocvt::ui
