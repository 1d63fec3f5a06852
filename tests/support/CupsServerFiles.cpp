/*
 * Builds, as plain strings, the texts that a private CUPS server is set up from: two configuration
 * files, a shell filter and a PPD. Nothing here touches the disk, so the caller must store each
 * text and create the folders the configuration names. The parts meet through paths alone: the
 * filter path given to sinkPpd ends up in the PPD, and the folders in cupsFilesConf hang below its
 * dir.
 */
#include "tests/support/CupsServerFiles.h"

#include <grp.h>
#include <unistd.h>

namespace quarnell::test {

// extraConfig lands after the closing Policy tag, so its directives are read at top level, and the
// newline added here means it need not end with one.
std::string cupsdConf(const std::string& socketPath, const std::string& extraConfig) {
    // MaxLogSize 0 turns log rotation off, which keeps the whole debug log in one file;
    // JobRetryInterval 1 retries a failed job after a second.
    return "Listen " + socketPath +
           "\n"
           "Browsing No\n"
           "BrowseLocalProtocols none\n"
           "WebInterface No\n"
           "DefaultShared No\n"
           "DefaultAuthType None\n"
           "LogLevel debug\n"
           "MaxLogSize 0\n"
           "JobRetryInterval 1\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n"
           "  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
           "</Policy>\n" +
           extraConfig + "\n";
}

std::string cupsFilesConf(const std::string& dir, bool asRoot) {
    // dir is joined as it stands: "/tmp/q" gives "ServerRoot /tmp/q/etc" and "TempDir
    // /tmp/q/spool/tmp".
    std::string text = "ServerRoot " + dir +
                       "/etc\n"
                       "CacheDir " +
                       dir +
                       "/cache\n"
                       "StateDir " +
                       dir +
                       "/state\n"
                       "RequestRoot " +
                       dir +
                       "/spool\n"
                       "TempDir " +
                       dir +
                       "/spool/tmp\n"
                       "Printcap " +
                       dir +
                       "/printcap\n"
                       "AccessLog " +
                       dir +
                       "/log/access_log\n"
                       "ErrorLog " +
                       dir +
                       "/log/error_log\n"
                       "PageLog " +
                       dir +
                       "/log/page_log\n"
                       "FileDevice Yes\n"
                       "Sandboxing Relaxed\n";
    if (asRoot) {
        // As root the server runs its filters as "lp"; as anyone else they run
        // as that user and the User/Group lines would be refused.
        text += "User lp\nGroup lp\nSystemGroup root\n";
    } else if (const group* own = ::getgrgid(::getegid())) {
        // getgrgid gives null for a group id without an entry, and then no SystemGroup line is
        // written. The name is copied at once because the record belongs to the C library.
        text += "SystemGroup " + std::string(own->gr_name) + "\n";
    }
    return text;
}

// CUPS passes a filter the job's file name as its sixth argument, or leaves it out and feeds the
// job on standard input. With exec, cat's exit status becomes the filter's own.
std::string passthruScript() {
    return "#!/bin/sh\n"
           "if [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n";
}

// Sizes are in points and the printable area leaves 18 on each side: Letter is 612 by 792, so its
// area ends at 594 and 774.
std::string sinkPpd(const std::string& filterPath) {
    return "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"QSINK.PPD\"\n"
           "*Manufacturer: \"Quarnell\"\n"
           "*Product: \"(Sink)\"\n"
           "*ModelName: \"Quarnell Sink\"\n"
           "*ShortNickName: \"Quarnell Sink\"\n"
           "*NickName: \"Quarnell Sink\"\n"
           "*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n"
           "*ColorDevice: False\n"
           "*DefaultColorSpace: Gray\n"
           "*FileSystem: False\n"
           "*Throughput: \"1\"\n"
           "*cupsFilter: \"application/vnd.cups-raw 0 " +
           filterPath +
           "\"\n"
           "*cupsFilter: \"application/pdf 0 " +
           filterPath +
           "\"\n"
           "*OpenUI *PageSize: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: Letter\n"
           "*PageSize Letter/Letter: \"\"\n"
           "*PageSize Legal/Legal: \"\"\n"
           "*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: Letter\n"
           "*PageRegion Letter/Letter: \"\"\n"
           "*PageRegion Legal/Legal: \"\"\n"
           "*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: Letter\n"
           "*ImageableArea Letter/Letter: \"18 18 594 774\"\n"
           "*ImageableArea Legal/Legal: \"18 18 594 990\"\n"
           "*DefaultPaperDimension: Letter\n"
           "*PaperDimension Letter/Letter: \"612 792\"\n"
           "*PaperDimension Legal/Legal: \"612 1008\"\n";
}

}  // namespace quarnell::test
