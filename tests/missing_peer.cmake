# A test that stands for a peer test that could not be built: it fails, naming the package to install.
# Run as: cmake -DWHAT=... -DPACKAGE=... -P missing_peer.cmake
message(FATAL_ERROR "${WHAT} cannot run: install the package ${PACKAGE} (scripts/install-deps.sh test), "
                    "then configure the build again")
