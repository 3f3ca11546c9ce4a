#!/usr/bin/env bash
# The program's test suites built for the web (WebAssembly, with the web build's 80-bit
# arithmetic) and run under node on the machine's own files (-sNODERAWFS). Skipped,
# each for its reason:
#   - tests that run the built program as a child process (the batch run, --help, the
#     table's command line, the memory of a huge screen): node has no child processes
#     for a WebAssembly program;
#   - tests that read the system through /proc or make named pipes, devices and size
#     limits: the web build has neither;
#   - the installed tree, the pictures folder of the menu, links and permission bits
#     of the file writer: the web program's data lies beside it in its own file system,
#     its pictures are downloads, and that file system has no links or owners;
#   - tests that capture stderr (gtest's capture does not reach node's own stderr);
#   - the zone's standard time from TZ: the web program's zone is the browser's;
#   - tests that compare with glibc's x87 sinl beyond 2^63 or step to the next binary128
#     value with nextafter (a value the 80-bit type has not), and the 36 digits of a
#     binary128 in a failure message;
#   - the ticks of a loop that the compiler computed in binary128 at compile time (the
#     axis's own ticks, computed at run time, are those of the 80-bit type).
# Builds into build/web/tests (after scripts/web.sh has built the libraries).
#   bash tests/web/run_node_suites.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
build="$root/build/web/tests"
cmake --preset web -B "$build" -DZG_BUILD_TESTS=ON >"$root/build/web/tests-configure.log" 2>&1 ||
  { cat "$root/build/web/tests-configure.log" >&2; exit 1; }
cmake --build "$build" -j "${ZG_JOBS:-4}"

skipped=(
  # child processes
  'BatchRun.*' 'AppRun.TheBatchRunTakesFreeNumbersOrReplacesWithReplace' 'AppRun.TheBatchRunReportsAFailedSaveAndGoesOn'
  'AppRun.AScreenThatDoesNotFitIntoMemoryIsAClearError' 'FilesTest.HelpAndVersionOnStandardOutputAWrongCommandLineOnStandardError'
  'TableFileTest.CommandLine' 'FensterGrafTest.CommandLine' 'TableFileTest.TheProgramWritesToStandardOutputAndThroughLinksToIt'
  'TableFileTest.AClosedStandardOutputAndAMissingTerminalAreErrors' 'TableFileTest.TheProgramNeedsNoDisplay'
  # /proc, named pipes, devices, size limits
  'ScriptTest.LoadScriptReadsOnlyRegularFilesUpToTheCap' 'ExecutablePathTest.IsTheRunningTestProgram'
  'TableFileTest.DiskFullHalfWayKeepsTheOldFile' 'TableFileTest.DescriptorNamesAreWrittenThroughTheirDescriptor'
  'TableFileTest.ANonBlockingPipeIsWaitedFor'
  # the installed tree, the menu's pictures folder, links and permissions
  'InstalledData.FolderBesideTheProgramsFolder' 'FilesTest.TitlePageFromTheCurrentFolderThenFromTheInstalledTree'
  'FilesTest.PicturesOfAStartFromTheMenuGoToThePicturesFolder' 'TableFileTest.ALinkStaysALink'
  'TableFileTest.UnwritablePlacesGiveAClearErrorAndKeepWhatIsThere'
  # stderr captured
  'EventLoopTest.ErrorInATickIsShownAndTicksGoOn' 'EventLoopTest.WithoutAnErrorDisplayAnErrorGoesToStderrOnly'
  'EventLoopTest.OutOfMemoryInATickGivesTheGermanReason' 'EventLoopTest.AWindowAlreadyModalCannotBeShownModallyAgain'
  'FensterGrafTest.ErrorInTimerProcIsShownAndTheNextTickRunsNormally'
  'EingabeTest.AQuitOfInputThatRanOutIsAFailedRunWhateverTheBackend' 'PlaceTableTest.PlaceAndZoneOnTheCommandLine'
  # the time zone: the browser's (emscripten's localtime follows JavaScript's Date), not TZ
  'ZoneTest.TheStandardOffsetLeavesSummerTimeOut'
  # glibc's sinl, nextafter's binary128 neighbour, binary128 digits
  'SinCosClamped.ZeroFromTwoToThe63On' 'ArcCos.OutsideTheDomainThrows' 'RealNear.FailureShowsTheExpressionsAndTheFullValues'
  # a loop computed at compile time
  'AxisTicks.TicksAdvanceByRepeatedAddition'
)
filter="-$(IFS=:; echo "${skipped[*]}")"
failed=0
for suite in test_math test_astro test_platform test_graphwin test_diagram test_sphere test_app; do
  echo "== $suite under node"
  if ! (cd "$build/node" && ZG_SOURCE_DIR="$root" node --no-experimental-fetch "$suite.js" --gtest_filter="$filter" \
    --gtest_brief=1); then
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "FAIL: a suite failed under node" >&2; exit 1; }
echo "test suites under node: pass (${#skipped[@]} patterns skipped, see above)"
