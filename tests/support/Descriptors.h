// The interface descriptor of every service, connection and callback
// interface, written out once. Tests compare the tokens on the wire against
// these literals, never against the libraries' own descriptor symbols.
#pragma once

namespace lumo::test::descriptor {

// Entries come in groups of three that share a stem: the plain name, then the same name with
// Client and with Service. The string is what tests compare, so editing one changes what they
// demand on the wire.
inline constexpr char kTvManager[] = "tarvo.ITvManager";
inline constexpr char kTvManagerClient[] = "tarvo.ITvManagerClient";
inline constexpr char kTvManagerService[] = "tarvo.ITvManagerService";

// Descriptors match as whole strings. "tarvo.IChannelManager" is a prefix of the next two but does
// not stand for either of them.
inline constexpr char kChannelManager[] = "tarvo.IChannelManager";
inline constexpr char kChannelManagerClient[] = "tarvo.IChannelManagerClient";
inline constexpr char kChannelManagerService[] = "tarvo.IChannelManagerService";

// "Impl" is part of this descriptor, and the Client and Service endings come after it.
inline constexpr char kScanManagerImpl[] = "tarvo.IScanManagerImpl";
inline constexpr char kScanManagerImplClient[] = "tarvo.IScanManagerImplClient";
inline constexpr char kScanManagerImplService[] = "tarvo.IScanManagerImplService";

inline constexpr char kDatabaseManager[] = "tarvo.IDatabaseManager";
inline constexpr char kDatabaseManagerClient[] = "tarvo.IDatabaseManagerClient";
inline constexpr char kDatabaseManagerService[] = "tarvo.IDatabaseManagerService";

inline constexpr char kSubtitleManager[] = "tarvo.ISubtitleManager";
inline constexpr char kSubtitleManagerClient[] = "tarvo.ISubtitleManagerClient";
inline constexpr char kSubtitleManagerService[] = "tarvo.ISubtitleManagerService";

// The lower-case "c" in "control" belongs to the string. Comparison is case-sensitive, so
// respelling it would break the match.
inline constexpr char kParentalcontrolManager[] = "tarvo.IParentalcontrolManager";
inline constexpr char kParentalcontrolManagerClient[] = "tarvo.IParentalcontrolManagerClient";
inline constexpr char kParentalcontrolManagerService[] = "tarvo.IParentalcontrolManagerService";

// As with the scan manager, "Impl" stays in the string, although there is no "Manager" here.
inline constexpr char kPlayerImpl[] = "tarvo.IPlayerImpl";
inline constexpr char kPlayerImplClient[] = "tarvo.IPlayerImplClient";
inline constexpr char kPlayerImplService[] = "tarvo.IPlayerImplService";

inline constexpr char kPictureManager[] = "tarvo.IPictureManager";
inline constexpr char kPictureManagerClient[] = "tarvo.IPictureManagerClient";
inline constexpr char kPictureManagerService[] = "tarvo.IPictureManagerService";

inline constexpr char kAudioManager[] = "tarvo.IAudioManager";
inline constexpr char kAudioManagerClient[] = "tarvo.IAudioManagerClient";
inline constexpr char kAudioManagerService[] = "tarvo.IAudioManagerService";

inline constexpr char kPipManager[] = "tarvo.IPipManager";
inline constexpr char kPipManagerClient[] = "tarvo.IPipManagerClient";
inline constexpr char kPipManagerService[] = "tarvo.IPipManagerService";

// These are narrow character arrays, while Parcel writes interface tokens in UTF-16, so convert to
// String16 before comparing with a token.
inline constexpr char kTimerManager[] = "tarvo.ITimerManager";
inline constexpr char kTimerManagerClient[] = "tarvo.ITimerManagerClient";
inline constexpr char kTimerManagerService[] = "tarvo.ITimerManagerService";

}  // namespace lumo::test::descriptor
