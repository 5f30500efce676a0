# make run   installs what is missing, builds and starts the game
# make test  installs what is missing, builds and runs every test, also under ASan and UBSan
# make bench builds optimised and runs the benchmarks
# make fuzz  builds the settings-file fuzzer with clang and runs it for FUZZ_SECONDS
# make test also fails on any warning and on any difference from clang-format
# make package builds the hardened release and writes the Debian package and the portable
#            archive into dist/; make test checks them
# make test-debian13 runs make test in a fresh Debian 13 root (as root, or through sudo), where
#            the Debian package built here is installed and played as well
# make windows builds the game for 64-bit Windows (and once the Qt it needs, kept in
#            QT_MINGW_CACHE) and writes its zip and its installer into dist/
# make test-windows runs the tests as Windows programs under Wine, and the end-to-end tests
#            against the Windows build under Wine on private X servers

JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
PACKAGE_BUILD := build-package
WINDOWS_BUILD := build-windows
WINE_BUILD := build-wine
# The cross-built Qt: made in QT_MINGW_CACHE (the script's default when empty), or unpacked from
# QT_MINGW_SHARED when that holds one made with the same configure line.
QT_MINGW_CACHE ?=
QT_MINGW_SHARED ?= $(abspath $(CURDIR)/../shared/qt6-mingw)
DIST := dist
FUZZ_SECONDS ?= 60
DEBIAN13_BUILD := build-debian13
# Debian packages built on another release, which the package tests install and play as well.
OTHER_DEBS ?=
CTEST := ctest --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps build run test test-normal test-asan test-debian13 format-check bench fuzz package screenshot \
        format clean deps-windows windows test-windows

all: build

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/mokusera

test: format-check test-normal test-asan fuzz

# The tests build with every warning an error; among them are the checks of the packages that
# make package wrote into dist/.
test-normal: deps package
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOKUSERA_WERROR=ON \
	  -DMOKUSERA_PACKAGING=ON -DMOKUSERA_DIST_DIR=$(CURDIR)/$(DIST) \
	  -DMOKUSERA_OTHER_DEBS="$(OTHER_DEBS)"
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(CTEST)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMOKUSERA_SANITIZE=ON -DMOKUSERA_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
	  LSAN_OPTIONS=print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(CTEST)

# This machine's package is made in a folder of its own, so that a make test can run beside.
test-debian13:
	$(MAKE) package PACKAGE_BUILD=$(DEBIAN13_BUILD)/package DIST=$(DEBIAN13_BUILD)/dist
	JOBS=$(JOBS) tools/test-debian13 $(DEBIAN13_BUILD)/dist/mokusera_*.deb

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DMOKUSERA_TESTS=OFF -DMOKUSERA_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run $(BENCH_BUILD)

# New inputs go to the build folder; the committed seeds are only read.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DMOKUSERA_FUZZ=ON -DMOKUSERA_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target settings_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/tests/fuzz/settings_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus tests/fuzz/corpus

# Debian's flags with every hardening feature. CMake reads CXXFLAGS and LDFLAGS but never
# CPPFLAGS, so those go in with the compiler's flags; dpkg's -O2 stands in for CMake's -O3.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DMOKUSERA_TESTS=OFF \
	  -DMOKUSERA_PACKAGING=ON -DMOKUSERA_WERROR=ON -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	  -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	rm -f $(PACKAGE_BUILD)/mokusera_*.deb $(PACKAGE_BUILD)/mokusera-*.tar.gz
	cd $(PACKAGE_BUILD) && cpack
	mkdir -p $(DIST)
	rm -f $(DIST)/mokusera_*.deb $(DIST)/mokusera-*.tar.gz
	cp $(PACKAGE_BUILD)/mokusera_*.deb $(PACKAGE_BUILD)/mokusera-*.tar.gz $(DIST)/

deps-windows: deps
	@tools/install-deps-windows

# Release with -O2 as the Linux package; every warning an error.
windows: deps-windows
	qt=$$(QT_MINGW_SHARED=$(QT_MINGW_SHARED) JOBS=$(JOBS) tools/cross-qt $(QT_MINGW_CACHE)) && \
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOKUSERA_WERROR=ON \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	  -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/tools/mingw-w64.cmake && \
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target mokusera && \
	tools/windows-dist $(WINDOWS_BUILD) $$qt $(DIST)

# The version window's layout test is left out under Wine: Wine's font metrics make one of its
# labels 230 pixels wide against the designed 211 (see the README).
test-windows: windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && WINEPREFIX=$(CURDIR)/$(WINDOWS_BUILD)/wine \
	  $(CTEST) -E '^VersionWindow\.IsLaidOutAsDesigned$$'
	cmake -S . -B $(WINE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOKUSERA_WERROR=ON \
	  -DMOKUSERA_WINE_DIST=$(CURDIR)/$(DIST)
	cmake --build $(WINE_BUILD) -j $(JOBS) --target wine_e2e_test
	cd $(WINE_BUILD) && $(CTEST) -L wine

screenshot: build
	tools/with-xvfb $(BUILD)/tools/screenshot $(BUILD)/bin/mokusera docs/screenshot.png

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Outside a git checkout there is nothing to check, and that is a failure.
format-check: deps
	@files=$$(git ls-files '*.cpp' '*.h') && [ -n "$$files" ] || \
	  { echo "format-check: no file to check; run it in a git checkout" >&2; exit 1; }; \
	clang-format --version; \
	clang-format --dry-run -Werror $$files

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEBIAN13_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) \
	  $(WINDOWS_BUILD) $(WINE_BUILD) $(DIST)
