"""A Processing feedback that keeps what an algorithm reports, and can cancel the
run at its first progress report."""

from qgis.core import QgsProcessingFeedback


class RecordingFeedback(QgsProcessingFeedback):
    def __init__(self, cancel_on_progress: bool = False):
        super().__init__()
        self.errors, self.warnings, self.progress = [], [], []
        self._cancel_on_progress = cancel_on_progress

    def reportError(self, error, fatalError=False):  # noqa: N802,N803
        self.errors.append(error)

    def pushWarning(self, warning):  # noqa: N802
        self.warnings.append(warning)

    def setProgress(self, progress):  # noqa: N802
        self.progress.append(progress)
        super().setProgress(progress)
        if self._cancel_on_progress:
            self.cancel()
