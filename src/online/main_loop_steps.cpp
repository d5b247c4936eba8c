#include "online/main_loop_steps.h"

#include <QList>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "platform/core/event_pump.h"

namespace {

// How often a step handed over looks whether control is back at the top,
// while a wait or a box still holds it.
constexpr int kPollMs = 20;

QList<std::function<void()>>& Steps() {
  static QList<std::function<void()>> steps;
  return steps;
}

void RunNextStep();

// Runs for as long as a step waits: a tick that finds control inside a wait
// or a box only looks again at the next one.
QTimer& Poll() {
  static QTimer* timer = [] {
    auto* t = new QTimer;  // lives as long as the program
    t->setInterval(kPollMs);
    QObject::connect(t, &QTimer::timeout, [] { RunNextStep(); });
    return t;
  }();
  return *timer;
}

void RunNextStep() {
  TrapVoid(Loc("Commcode:RunNextStep"), [] {
    if (Steps().isEmpty()) {
      Poll().stop();
      return;
    }
    if (!platform::AtMainEventLoop() || App.MessageBoxOpen) return;
    const std::function<void()> step = Steps().takeFirst();
    if (Steps().isEmpty()) Poll().stop();
    step();
  });
}

}  // namespace

void RunAtMainLoop(std::function<void()> step) {
  Steps().append(std::move(step));
  if (!Poll().isActive()) Poll().start();
}

void RunStepsHandedOver() {
  // Only those handed over so far: a step that hands over another leaves it
  // for the next look.
  for (qsizetype due = Steps().size(); due > 0 && !Steps().isEmpty(); --due) {
    if (!platform::AtMainEventLoop() || App.MessageBoxOpen) return;
    RunNextStep();
  }
}

void DropMainLoopSteps() {
  Steps().clear();
  Poll().stop();
}
