# make run   - install what is missing, build, start the program
# make test  - install what is missing, build, run every test (GUI tests offscreen)
# make bench - build optimised and print the conversion and flight analysis benchmarks' figures
# make bench-view - build optimised and print the flight viewer's figures (offscreen and on Xvfb)
# make bench-logbook - build optimised and print the logbook's figures (import, table, memory)
# make package - the Debian package of the build above, checked by lintian and the validators
# make sanitize, make fuzz, make fuzz-smoke - the hardening builds
# make windows      - cross-build the core, volantrix-convert and the core tests for Windows
# make windows-test - run those tests and the converter's end-to-end tests under Wine
# make windows-installer      - the Windows setup program (NSIS) of what `make windows` builds
# make windows-installer-test - install, update, run and uninstall it under Wine

BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run test package bench bench-view bench-logbook sanitize fuzz fuzz-smoke \
  windows windows-test windows-installer windows-installer-test clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/src/app/VolantrixTool

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Packs the same build that `make test` tests (cpack installs it stripped into the package).
package:
	@scripts/install-deps --package
	$(MAKE) build
	rm -f $(BUILD)/*.deb
	cd $(BUILD) && cpack
	scripts/package-check $(BUILD)/*.deb

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_GUI=OFF -DVX_BUILD_TESTS=OFF
	cmake --build build-bench -j$(JOBS) --target volantrix-bench volantrix-flight-bench
	./build-bench/bench/volantrix-bench
	./build-bench/bench/volantrix-flight-bench

bench-view: deps
	cmake -S . -B build-bench-view -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF
	cmake --build build-bench-view -j$(JOBS) --target volantrix-view-bench
	./build-bench-view/bench/volantrix-view-bench

bench-logbook: deps
	cmake -S . -B build-bench-view -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_TESTS=OFF
	cmake --build build-bench-view -j$(JOBS) --target volantrix-logbook-bench
	./build-bench-view/bench/volantrix-logbook-bench

# The whole test suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=address,undefined -DVX_BUILD_BENCH=OFF
	cmake --build build-sanitize -j$(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

FUZZ_FLAGS = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_BUILD_GUI=OFF \
  -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF -DVX_BUILD_FUZZ=ON -DVX_SANITIZE=address,undefined \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link

fuzz: deps
	cmake -S . -B build-fuzz $(FUZZ_FLAGS)
	cmake --build build-fuzz -j$(JOBS)

# Every fuzz target for FUZZ_SECONDS from its corpus, two at a time.
FUZZ_SECONDS ?= 60
fuzz-smoke: fuzz
	scripts/fuzz-run build-fuzz $(FUZZ_SECONDS)

# The Windows build: Debian's MinGW-w64 cross compiler, GoogleTest built from Debian's source,
# and Wine to run the results; installed only when these targets are made.
WINDOWS_BUILD ?= build-windows
WINDOWS_FLAGS = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_GUI=OFF -DVX_BUILD_BENCH=OFF \
  -DVX_GTEST_SOURCE=/usr/src/googletest

# The Linux converter beside it is what the Windows outputs are compared with, byte for byte.
WINDOWS_REFERENCE = $(WINDOWS_BUILD)/linux-reference

windows:
	@scripts/install-deps windows
	cmake -S . -B $(WINDOWS_REFERENCE) -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_GUI=OFF \
	  -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF $(WINDOWS_CMAKE_FLAGS)
	cmake --build $(WINDOWS_REFERENCE) -j$(JOBS) --target volantrix-convert
	cmake -S . -B $(WINDOWS_BUILD) $(WINDOWS_FLAGS) $(WINDOWS_CMAKE_FLAGS) \
	  -DVX_NATIVE_CONVERTER=$(abspath $(WINDOWS_REFERENCE))/src/cli/volantrix-convert
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

windows-test: windows
	cmake --build $(WINDOWS_BUILD) --target wine-prefix
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j$(JOBS)

# The setup program, made from a folder of the Windows programs this machine builds (the
# GitHub workflow adds the desktop programs and Qt's files to the same folder).
VERSION := $(shell grep -m1 -o 'VolantrixTool VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
WINDOWS_PAYLOAD = $(WINDOWS_BUILD)/installer-payload
WINDOWS_INSTALLER = $(WINDOWS_BUILD)/VolantrixTool-$(VERSION)-setup.exe

windows-installer: windows
	rm -rf $(WINDOWS_PAYLOAD)
	mkdir -p $(WINDOWS_PAYLOAD)
	x86_64-w64-mingw32-strip -o $(WINDOWS_PAYLOAD)/volantrix-convert.exe \
	  $(WINDOWS_BUILD)/src/cli/volantrix-convert.exe
	packaging/windows/make-installer $(WINDOWS_PAYLOAD) $(WINDOWS_BUILD)/packaging/man \
	  $(WINDOWS_INSTALLER)

windows-installer-test: windows-installer
	scripts/windows-installer-test $(WINDOWS_BUILD) $(VERSION)

clean:
	rm -rf $(BUILD) build-bench build-bench-view build-sanitize build-fuzz $(WINDOWS_BUILD)
