#pragma once
// The waits of the game flow depend on the round, the self-playing run and
// the online link above this layer; the game installs its pacer at start-up.
// Until then the waits return at once.

class Pacer {
 public:
  virtual ~Pacer() = default;
  virtual void ForceWait(int ms) = 0;
  virtual void WaitAMoment(int ms) = 0;
  virtual void WaitForSilence() = 0;
  virtual void ClearMustWait() = 0;
  virtual void TrapDoubleClick() = 0;
};

// The installed pacer, or a quiet one that waits for nothing.
Pacer& Pace();
// nullptr puts the quiet one back.
void InstallPacer(Pacer* pacer);
