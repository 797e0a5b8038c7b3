#!/usr/bin/env bash
# Builds the headless tests with ThreadSanitizer and runs those of the layers where threads meet:
# the MIDI ports and their traffic record, the device link, the mapping document with its background
# save, and the firmware upgrade (with korvel-cli and the stand-in tool built the same way). Any
# report fails the run.
# Left out: the single-threaded tests of the model's tables, of the file formats and of korvel-cli's
# file commands (slow under ThreadSanitizer, with nothing for it to watch).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVEL_TSAN_BUILD_DIR:-$root/build-tsan}"
export CCACHE_SLOPPINESS=time_macros
# -O1: a fraction of -O0's run time, with stacks that still name every frame.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_SANITIZE=thread \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target korvel_tests

suites=(
  # ports
  MidiPorts MidiPortsSystem MidiTraffic MidiMeaning
  # link
  DeviceLinkTest ReplyStatusTest CliLink Digest MappingEncoderTest SysexMessages SimDornaTest
  SysexDecode SysexImport SysexRoundTrip SysexFile
  # document
  MappingDocumentTest SettingsTest SettingsHardening
  # firmware
  CliFirmware FirmwareCatalogue CacheFolder FirmwareServer ImageFiles ImageDigest FwugProtocol MidiTransfer
  SimBootloader PipeRunner ToolRunner ToolRunnerShell ToolTransfer DornaUpgradeTest DornaWithServer
  MissingDorna MidiUpgrade UpgradeState FirmwareHttps FirmwareToolChoice
)
regex="^($(IFS='|'; echo "${suites[*]}"))\\."
cd "$build"
# A report ends the test program with status 66, which fails the test.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
# The tests' waits for a condition may take ten times longer: the instrumented code is that slow.
export KORVEL_TEST_TIME_SCALE=10
ctest -L core -R "$regex" --output-on-failure --timeout 900 -j2
