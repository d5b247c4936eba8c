// How long a card's flight takes on the real clock. A card flown half the
// window's width at the ordinary rate (2) takes ten steps in 200 ms and is
// due to land at its last step's slot, 180 ms after it set off; a flight
// never waits past its slot, so a machine that draws in time lands it within
// a step of that; a flight past 400 ms is one the player sees drag.
// A busy machine draws late and lands later, which is why this is measured
// here and not bounded in a test. Each row prints the flights' mean time;
// the counters give the slot (due_ms) and the slowest flight (slowest_ms).
// Usage: QT_QPA_PLATFORM=offscreen flight_time [--benchmark_...]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRect>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_frame.h"
#include "shell/app/entry.h"
#include "shell/app/layer_services.h"
#include "shell/window/main_form.h"
#include "table/cards/flying_card.h"
#include "table/display/display_state.h"

namespace {

MainForm* gForm = nullptr;

void CardFlight(benchmark::State& state) {
  Options.AnimationRate = static_cast<short>(state.range(0));
  platform::PictureBox* card = gForm->picFloatCard;
  const QPoint from(20, 20);
  const double half = platform::OuterGeometry(gForm).width() / 2.0;
  double slowest = 0;
  for (auto _ : state) {
    card->setGeometry(QRect(from, QSize(Layout.CardWidth, Layout.CardHeight)));
    card->show();
    const auto start = std::chrono::steady_clock::now();
    MoveFloatCard(1, false, from.x() + half, from.y());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, took * 1000);
    state.SetIterationTime(took);
  }
  // The last of the flight's steps is due once (n - 1) / n of its time has passed.
  const int time = NormalFightTime(), steps = time / 20;
  state.counters["due_ms"] = steps > 0 ? static_cast<double>(time) * (steps - 1) / steps : 0;
  state.counters["slowest_ms"] = slowest;
}

// Rate 2 is the ordinary speed; 8 the slowest.
BENCHMARK(CardFlight)->Arg(2)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The table layer reaches the game's window through the shell's services.
  InstallLayerServices();
  // The settings and the game's folders in a throw-away place: nothing of
  // the player's is read or written.
  QTemporaryDir scratch;
  platform::RegistryStore::instance().setFile(scratch.path() + "/registry.txt");
  App.InstallFolder = App.ProgramFolder = App.AppDataFolder = App.UserFilesFolder = scratch.path();
  App.ContinueMode = true;
  Options.NoAnimation = 0;
  Options.NoFlip = 0;
  Options.ConstantSpeed = 0;
  auto form = std::make_unique<MainForm>();
  gForm = form.get();
  SetTheMainForm(gForm);
  Layout.CardWidth = 71;
  Layout.CardHeight = 96;
  form->resize(800, 572);
  form->Client->resize(800, 572);
  form->show();
  QApplication::processEvents();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetTheMainForm(nullptr);
  return 0;
}
