#!/usr/bin/env bash
# The manual's pictures are the windows as the tests last saw them: runs the window tests that
# save screenshots into BUILD_DIR/test-output/ and copies the ones the manual names into
# docs/manual/img/, so the manual never shows an old window.
#
#   manual_screenshots.sh [BUILD_DIR]     (default: build; the tests must be built)
#
# The windows a person meets are shot by the window tests on a real X display of their own
# (scripts/x_display.sh); the rest by offscreen tests. The printer settings dialog is shot under
# the tests' own CUPS scheduler, so it lists its queues rather than this machine's.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="$build/test-output"
img="$here/docs/manual/img"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" LC_ALL=C.UTF-8
fail() { echo "manual_screenshots: $*" >&2; exit 1; }

# test binary, gtest filter: offscreen
runs=(
  "test_host MainWindowTest.ShowsThe*"
  "test_forms ExportWindowTest.*"
  "test_forms_erro ErroDialog.ScreenshotOfTheDialog"
)
for run in "${runs[@]}"; do
  binary="$build/bin/${run%% *}"
  [ -x "$binary" ] || fail "$binary is not built (cmake --build $build)"
  "$binary" --gtest_filter="${run#* }" >"$build/manual_screenshots.log" 2>&1 \
    || { cat "$build/manual_screenshots.log" >&2; fail "${run%% *} failed"; }
done
# on the real display
for binary in test_host_display test_delivery_map_display; do
  [ -x "$build/bin/$binary" ] || fail "$build/bin/$binary is not built (cmake --build $build)"
  (unset QT_QPA_PLATFORM; bash "$here/scripts/x_display.sh" run "$build/bin/$binary") >"$build/manual_screenshots.log" 2>&1 \
    || { cat "$build/manual_screenshots.log" >&2; fail "$binary failed"; }
done
bash "$here/scripts/cups_scheduler.sh" run "$build/bin/test_host" \
  --gtest_filter=PrintQueueTest.ThePrinterDialogKeepsTheQueuesInTheSettings >"$build/manual_screenshots.log" 2>&1 \
  || { cat "$build/manual_screenshots.log" >&2; fail "the printer settings dialog's test failed"; }

# picture in the manual <- screenshot a test saved
pictures=(
  "janela-principal.png host/main_window.png"
  "impressoras.png host/printer_settings.png"
  "mapa-de-entregas.png delivery_map/display/map_window.png"
  "pesquisa-romaneios.png delivery_map/display/manifest_search.png"
  "visualizacao.png delivery_map/display/preview.png"
  "exportar.png forms/f_relatorioexportar.png"
  "conhecimentos.png host/display/freight_bill_list_after_B_ImprimeCorvelo.png"
  "visualizacao-matricial.png host/display/freight_bill_preview_B_ImprimeCorvelo.png"
  "mensagem-de-erro.png forms_erro/f_erro.png"
)
mkdir -p "$img"
for picture in "${pictures[@]}"; do
  name="${picture%% *}" source="$out/${picture#* }"
  [ -s "$source" ] || fail "the tests did not save ${picture#* }"
  cp "$source" "$img/$name"
  echo "$img/$name"
done
