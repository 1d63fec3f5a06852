#pragma once
// The files a private CUPS server is made of (see CupsServer): its two
// configuration files, the pass-through filter and the PPD of its queues.
#include <string>

namespace quarnell::test {

// cupsd.conf: listens only on socketPath, no browsing, no web interface,
// no authentication; extraConfig is appended.
std::string cupsdConf(const std::string& socketPath, const std::string& extraConfig);
// cups-files.conf: every folder and log inside dir, file devices allowed.
// asRoot: the server runs as root and its filters as "lp".
std::string cupsFilesConf(const std::string& dir, bool asRoot);
// The filter: the job's bytes unchanged to the device file.
std::string passthruScript();
// A PPD whose raw and PDF jobs go through the filter at filterPath.
std::string sinkPpd(const std::string& filterPath);

}  // namespace quarnell::test
