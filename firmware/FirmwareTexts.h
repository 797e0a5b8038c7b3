/*
 * Holds every user-visible string of the firmware upgrade as constexpr C-string constants, grouped
 * by the wizard step or part that shows them. FirmwareServer.cpp takes its catalogue and download
 * failures from here, wrapping them in juce::String where a conditional expression needs both
 * branches to have one type.
 */
#pragma once

// The firmware upgrade's user-visible texts, shared by the steps, the window and korvel-cli.
namespace korvel::Texts
{
// Box titles
constexpr const char* StrUpgradeTitle = "Firmware Upgrade";
constexpr const char* StrDownloadTitle = "Firmware Download";
constexpr const char* StrLoadFileTitle = "Load File";
constexpr const char* StrStep3Title = "Step 3";
constexpr const char* StrMidiDeviceTitle = "Midi Device";
constexpr const char* StrSucceededTitle = "Firmware Upgrade Succeeded";
constexpr const char* StrFailedTitle = "Firmware Upgrade Failed";
constexpr const char* StrChooseDeviceTitle = "Choose Your Arvix Device";
constexpr const char* StrVersionTitle = "Firmware Version";
constexpr const char* StrChooseFileTitle = "Choose The Firmware File";

// Step 1
constexpr const char* StrNoTool = "Lacked of upgrade tool!";
// The adjacent literals are joined at compile time into a single string.
constexpr const char* StrToolNeeded =
    "The Dorna's firmware is written with NXP's bootloader command-line tool \"blhost\" (or a compatible build of it), "
    "which Korvel does not include.";
// Names the StrLocate button label and the KORVEL_BLHOST environment variable as the two ways to
// supply the tool, so renaming either means updating this text.
constexpr const char* StrToolHowToLocate =
    "Click \"Locate...\" to choose it, or set KORVEL_BLHOST to its path. The README tells where to get it.";
constexpr const char* StrWaitingTarget = "Waiting for the target device...";
constexpr const char* StrWaitingMidiTarget = "Waiting for the target MIDI device...";
constexpr const char* StrNoProductModel = "Cannot get product model!";
constexpr const char* StrConnectOnlyOne = "Connect ONLY the device you want to update.";
// The embedded "\n" splits the question over two lines in the box.
constexpr const char* StrAlreadyUpgrading =
    "It looks like some of your units are already in firmware upgrade mode. \n Do you want to let them leave firmware upgrade mode?";
constexpr const char* StrNotUpgradable = "This device may be not able to be upgraded by this software.";
constexpr const char* StrAmd = "Cannot upgrade firmware!\n \nSince Korvel is not compatible with your computer with AMD chip.";
constexpr const char* StrStillInUpgrade =
    "It looks like your device is still in firmware upgrade mode. \nPlease turn off and turn on the device and try again.";
constexpr const char* StrNoReturn =
    "The device did not come back after its restart.\nPower off your unit and wait for 5 seconds, then turn it back on "
    "and click \"Start\" again.";

// Step 2
constexpr const char* StrCannotEnter = "Device cannot enter Firmware Upgrade mode!";
constexpr const char* StrCannotEnterPoll = "Device cannot enter Firmeware Upgrade mode!";
constexpr const char* StrNoTarget = "No target!";
constexpr const char* StrOccupied = "Target device is occupied!";
constexpr const char* StrWaitingEnter = "Waiting to enter Firmware Upgrade mode...";

// Step 3
constexpr const char* StrSelectUpgradeUnit = "Please select the unit \"Arvix firmware upgrade\"";
// Ends with ": " so the device name can be appended directly.
constexpr const char* StrCannotOpenMidi = "Could not open the selected MIDI input device: ";

// Step 4
constexpr const char* StrBeingDownloaded = " firmware is being downloaded here...";
constexpr const char* StrUpToDate = "Your device is up-to-date.";
// downloadToCaches reports this when an image name would leave the caches folder, and for every
// failed download except an untrusted certificate.
constexpr const char* StrDownloadFailed = "Could not download firmware file";
constexpr const char* StrNotMatching = "Not the matching firmware!";
constexpr const char* StrOk = "OK";

// Step 5
constexpr const char* StrM2 =
    "Warning: The current device cannot upgrade firmware correctly,\n on the M2 series macOS. \n\nPlease close the current upgrade window!";
constexpr const char* StrUpgraded = "Your firmware has been upgraded!";
constexpr const char* StrUpgradedPowerCycle =
    "Your firmware has been upgraded! Power off your unit and wait for 5 seconds, then turn back on for changes to take effect";
constexpr const char* StrCancelled = "Cancelled: the firmware was not changed.";

// Bootloader tool transfer
constexpr const char* StrNoFirmwareFile = "No firmware file!";
constexpr const char* StrWrongSize = "The firmware file has a wrong size!";
constexpr const char* StrCannotCreate = "Cannot create firmware file!";
constexpr const char* StrEraseFailed = "Erase failed!";
constexpr const char* StrWriteFailed = "Write firmware failed!";
constexpr const char* StrCheckFailed = "Check failed!";
constexpr const char* StrCheckFileMissing = "check failed!";
constexpr const char* StrWrongData = "Wrote wrong data!";
constexpr const char* StrResetFailed = "OK. But reset failed!";

// MIDI transfer
constexpr const char* StrNoMidiInput = "No MIDI input device is open";
constexpr const char* StrNoMidiOutput = "No MIDI output device is open";
constexpr const char* StrFwException = "Firmware exception!";
constexpr const char* StrNoConnect = "Could not connect to hardware";
constexpr const char* StrNoWrite = "Could not write new firmware";
// The progress texts of the MIDI transfer all end in "...".
constexpr const char* StrConnecting = "Connecting...";
constexpr const char* StrErasing = "Erasing...";
constexpr const char* StrInstalling = "Installing...";
constexpr const char* StrResetting = "Resetting...";
constexpr const char* StrVerifying = "Verifying...";

// Firmware catalogue
constexpr const char* StrUnknownProduct = "Cannot fetch firmware details for Unknown product";
// Shown when reachWebsite fails for any reason other than an untrusted certificate.
constexpr const char* StrServerUnavailable = "The firmware server is currently unavailable.";
// Used both when the catalogue GET fails and when its body cannot be parsed; the failure detail
// tells the two apart.
constexpr const char* StrServerError = "Error connecting to server";
// Returned when parsing succeeds but the resulting tree is invalid.
constexpr const char* StrBadResponse = "Could not read server response";
// Returned when the catalogue holds no entry whose "pid" matches the product.
constexpr const char* StrNoMatches = "No firmware matches in the server, please try again manually!";

// Window
constexpr const char* StrHeading = "Upgrade Progress";
constexpr const char* StrUpdateName = "Update Device Name";
constexpr const char* StrUpdateNameTip = "Click here to update the displaying name of your device.";
constexpr const char* StrLocate = "Locate...";
constexpr const char* StrLocateTitle = "Locate the bootloader tool (blhost)";
constexpr const char* StrHubTitle = "Firmware Upgrader about to start";
// The leading and doubled newlines put a blank line above the warning and between the paragraphs,
// and each instruction is a line starting with "- ".
constexpr const char* StrHubText =
    "\n* IMPORTANT WARNING! *\n\nFAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR DEVICE!!\n\n- Connect ONLY the device "
    "you want to update\n- Make sure the power supply is connected (if any)\n- Connect device directly to computer (no "
    "hub)\n- Do not touch device during firmware update";
constexpr const char* StrNoTargetUnit = "Warning: Cannot find target unit!";
constexpr const char* StrMakerSite = "www.arvix.example";
} // namespace korvel::Texts
