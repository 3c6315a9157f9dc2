/*
 * Plain int constants for arguments and results, grouped by the kind of setting they belong to.
 * Values repeat from group to group, so a number has a meaning only together with the call that
 * takes or returns it.
 */
#pragma once

// Values of the word processor's automation constants that the engine knows.
namespace tb::word {

inline constexpr int wdCharacter = 1;
inline constexpr int wdLine = 5;
inline constexpr int wdStory = 6;

inline constexpr int wdGoToPage = 1;
// First and Absolute are both 1, so code that receives the number cannot tell them apart.
inline constexpr int wdGoToFirst = 1;
inline constexpr int wdGoToAbsolute = 1;
inline constexpr int wdGoToNext = 2;
inline constexpr int wdGoToPrevious = 3;
inline constexpr int wdGoToLast = -1;

inline constexpr int wdWindowStateNormal = 0;
inline constexpr int wdWindowStateMaximize = 1;
inline constexpr int wdWindowStateMinimize = 2;

inline constexpr int wdBalloonRevisions = 0;
inline constexpr int wdInLineRevisions = 1;

inline constexpr int wdNormalView = 1;
inline constexpr int wdOutlineView = 2;
inline constexpr int wdPrintView = 3;
inline constexpr int wdWebView = 6;

inline constexpr int wdFieldFormTextInput = 70;
inline constexpr int wdFieldFormCheckBox = 71;
inline constexpr int wdFieldFormDropDown = 83;

// Zero is a real restriction here, so test for an unprotected document against -1, not for
// falsehood.
inline constexpr int wdNoProtection = -1;
inline constexpr int wdAllowOnlyRevisions = 0;
inline constexpr int wdAllowOnlyComments = 1;
inline constexpr int wdAllowOnlyFormFields = 2;
inline constexpr int wdAllowOnlyReading = 3;

inline constexpr int wdSortByName = 0;
inline constexpr int wdSortByLocation = 1;

inline constexpr int wdExportFormatPDF = 17;

} // namespace tb::word
