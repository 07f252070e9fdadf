# make run    install what is missing, build, start the viewer
# make test   install what is missing, build, run every test (the end-to-end
#             suite on both the Linux and the Windows program)
# make build  build the interface and the host (host/out/), run nothing
# make bench  run every benchmark under bench/
# make lint   the static checks alone (types, ESLint, Prettier, clang-format,
#             clang-tidy, declared imports, the host core's layers); make test
#             runs them first
# make windows  cross-build the Windows program (host/out/windows/)
# make e2e-windows  the end-to-end suite on the Windows program under Wine,
#                with the stand-in WebView2 runtime over Debian's Chromium
# make install   install the program as a desktop application under PREFIX
#                (default /usr/local), staged below DESTDIR when set
# make package   the Debian package of that installation, in host/out/package/
#
# Building writes the shared folder build/; when several people work in one
# checkout, run it as `flock /tmp/zel-build.lock make build`.

SHELL := /bin/bash
.SHELLFLAGS := -eu -o pipefail -c

# Debian packages that building and running the viewer need (make build, make run).
APT_PACKAGES := build-essential cmake pkg-config libwebkit2gtk-4.1-dev libzstd-dev nlohmann-json3-dev libgl1-mesa-dri \
	libegl-dev libgles-dev
# Debian's emscripten builds the video decoder (FFmpeg to WebAssembly), dpkg-dev unpacks its source.
APT_PACKAGES += emscripten dpkg-dev
# What testing adds (make test, make bench): GoogleTest and clang for the unit
# and fuzz tests; a virtual X display, xdotool and WebKitWebDriver for the
# end-to-end tests; DCMTK, GDCM, pydicom and numpy to build and check the DICOM
# test data; ImageMagick for screenshots, iproute2 for the offline check, and
# GNU time for the benches' memory figures; x11-utils (xwininfo, xprop) to
# read windows, xclip to read back what was typed into the folder dialog,
# desktop-file-utils and appstream to validate the package's desktop entry and
# metadata; clang-format and clang-tidy for the static checks; FUSE for the
# benches' simulated disc (bench/disc-sim); OpenJPH's and libjxl's tools to make
# and check the HTJ2K and JPEG XL test files, and as the decode bench's baseline.
APT_TEST_PACKAGES := libgtest-dev clang libclang-rt-14-dev xvfb xauth xdotool webkit2gtk-driver \
	dcmtk libgdcm-tools python3-pydicom python3-numpy imagemagick iproute2 time \
	x11-utils xclip desktop-file-utils appstream clang-format clang-tidy fuse3 libfuse3-dev \
	openjph-tools libjxl-tools
# ffmpeg makes the video test data and the video bench's native baseline.
APT_TEST_PACKAGES += ffmpeg
# The Windows cross build and its tests under Wine (make windows, make test).
# The .NET SDK (dotnet), which restores the WebView2 SDK from NuGet, comes
# with this project's kind of machine.
# Its end-to-end run adds Debian's Chromium and chromedriver, which the
# stand-in WebView2 runtime's bridge drives, and xdg-utils, through which
# Wine's browser launcher hands web addresses to the desktop.
WINDOWS_APT_PACKAGES := g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 googletest dpkg-dev \
	chromium chromium-driver xdg-utils
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 10
PREFIX ?= /usr/local
DESTDIR ?=

APP_BUILD := host/build-app
FUZZ_BUILD := host/build-fuzz
WIN_BUILD := host/build-windows
WIN_DEPS := host/out/windows-deps
export ZEL_CORPUS ?= $(CURDIR)/.testdata/corpus

.PHONY: all deps apt-deps apt-test-deps npm-deps build interface host host-tests fuzzers run install package lint test test-host test-fuzz test-ui test-e2e corpus bench clean \
	windows windows-apt-deps windows-deps side-by-side lint-windows test-windows e2e-windows

all: build

deps: apt-deps npm-deps

# Installs only the Debian packages that are missing; waits for another
# install that holds apt's lock (two builds side by side) instead of failing.
define apt_install
	@missing=""; for p in $(1); do \
	  dpkg -s "$$p" >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y $$missing; \
	fi
endef

apt-deps:
	$(call apt_install,$(APT_PACKAGES))

apt-test-deps:
	$(call apt_install,$(APT_TEST_PACKAGES))

windows-apt-deps:
	$(call apt_install,$(WINDOWS_APT_PACKAGES))

# npm ci, unless node_modules already matches package-lock.json.
npm-deps:
	@if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  npm ci --no-audit --no-fund; \
	fi

build: deps interface host

# The imaging kit's video decoder (FFmpeg built to WebAssembly), cached in
# $(VIDEO_DECODER) and rebuilt only when its sources or scripts change.
VIDEO_DECODER := packages/imaging/video-decoder/out
.PHONY: video-decoder
video-decoder: apt-deps
	JOBS=$(JOBS) packages/imaging/video-decoder/build.sh $(VIDEO_DECODER)

interface: video-decoder
	npx vite build

host:
	cmake -S host -B $(APP_BUILD) -DZEL_AUTOMATION=ON -DZEL_TESTS=OFF
	cmake --build $(APP_BUILD) -j $(JOBS)

# The host again with its unit tests and the helper programs the end-to-end tests drive.
host-tests: apt-test-deps
	cmake -S host -B $(APP_BUILD) -DZEL_AUTOMATION=ON -DZEL_TESTS=ON
	cmake --build $(APP_BUILD) -j $(JOBS)

fuzzers:
	cmake -S host -B $(FUZZ_BUILD) -DZEL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# The Windows program, cross-built with mingw-w64 against the WebView2 SDK.
# zstd's source (Debian) and the SDK (NuGet) are restored once into
# $(WIN_DEPS); the native build's asset packer makes the asset table.
windows: deps windows-deps interface host
	cd host && cmake --preset windows-mingw-cross -DZEL_ASSET_PACK=$(abspath $(APP_BUILD))/zel_asset_pack
	cmake --build $(WIN_BUILD) -j $(JOBS)

windows-deps: windows-apt-deps
	host/windows/fetch-deps.sh $(WIN_DEPS)

# clang-tidy over the Windows back end, parsed as the cross build compiles it;
# clang finds mingw-w64's C++ headers only when told ("12-posix" is no version
# to it).
lint-windows: windows
	cxx=$$(x86_64-w64-mingw32-g++-posix -print-file-name=include)/c++; \
	git ls-files 'host/src/win/*.cpp' host/src/main.cpp | xargs -P $(TIDY_JOBS) -n 1 clang-tidy -p $(WIN_BUILD) --quiet \
	  --extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++ \
	  --extra-arg=-isystem$$cxx --extra-arg=-isystem$$cxx/x86_64-w64-mingw32 --extra-arg=-isystem$$cxx/backward

# The core's tests and the program's start under Wine (no display needed).
test-windows: windows lint-windows
	ctest --test-dir $(WIN_BUILD) --output-on-failure

run: build
	./host/out/zel-pacs-offline

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(APP_BUILD) --prefix "$(PREFIX)"

# The .deb's Depends are computed from the program's shared libraries
# (dpkg-shlibdeps); `apt-get install ./host/out/package/<name>.deb` installs it.
package: build
	rm -rf host/out/package
	cd $(APP_BUILD) && cpack -G DEB
	rm -rf host/out/package/_CPack_Packages
	@ls host/out/package/*.deb

# The DICOM test data (tests/data/make-testdata), rebuilt only when its builder changed.
corpus: apt-test-deps
	tests/data/make-testdata "$(ZEL_CORPUS)"

# Static checks; each stops at the first fault it finds. clang-tidy reads the
# native build's compile_commands.json and checks the host/src files it
# compiles (not the Windows back end), two at a time.
TIDY_JOBS ?= 2
lint: build apt-test-deps
	npx tsc --noEmit -p tsconfig.json
	npx tsc --noEmit -p tsconfig.scripts.json
	npx eslint --max-warnings 0 .
	npx prettier --check --log-level warn "**/*.{ts,tsx,js,mjs,css,json}"
	node build-tools/check-workspace-imports.mjs
	node build-tools/check-host-layers.mjs
	clang-format --dry-run -Werror $$(git ls-files 'host/*.cpp' 'host/*.h' 'host/*.c' 'bench/*.c' 'bench/*.h' 'packages/imaging/video-decoder/*.c')
	git ls-files 'host/src/core/*.cpp' 'host/src/posix/*.cpp' 'host/src/gtk/*.cpp' host/src/main.cpp \
	  | xargs -P $(TIDY_JOBS) -n 1 clang-tidy -p $(APP_BUILD) --quiet

test: side-by-side build lint host-tests package test-host test-ui test-key-frames test-e2e test-windows e2e-windows
	@echo "All tests passed."

# What needs no interface goes two at a time beside the video decoder's build,
# whose FFmpeg configure runs its compiler checks one after another on one
# core: the packages from npm, the fuzzers and their runs, the test data and
# the Windows build's sources. Each target's output is printed whole when it
# ends. The rest then runs one step at a time.
side-by-side: apt-deps apt-test-deps windows-apt-deps
	$(MAKE) -j 2 --output-sync=target video-decoder npm-deps test-fuzz corpus windows-deps

test-host:
	ctest --test-dir $(APP_BUILD) --output-on-failure
	$(MAKE) -s -C bench/disc-sim OUT=$(CURDIR)/.testdata/disc-sim test

# Each fuzz target runs briefly from its seed corpus; new inputs go to a
# scratch folder, not into the repository.
test-fuzz: fuzzers
	@for f in $(FUZZ_BUILD)/*_fuzz; do \
	  name=$$(basename $$f); scratch=$$(mktemp -d); \
	  seeds=host/tests/fuzz/corpus/$$name; [ -d $$seeds ] || seeds=""; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 $$scratch $$seeds 2>$$scratch.log \
	    || { tail -40 $$scratch.log; rm -rf $$scratch $$scratch.log; exit 1; }; \
	  rm -rf $$scratch $$scratch.log; \
	done

test-ui: video-decoder
	npx vitest run

# The video decoder's key-frame index, built natively and checked on the
# corpus's H.264 streams: a progressive one indexed, an interlaced one not.
.PHONY: test-key-frames
KEY_FRAMES_CHECK := .testdata/key_frames_check
test-key-frames: corpus
	cc -O1 -Wall -Wextra -Werror -o $(KEY_FRAMES_CHECK) $(addprefix packages/imaging/video-decoder/,key_frames_check.c key_frames.c h264_sps.c)
	$(KEY_FRAMES_CHECK) "$(ZEL_CORPUS)/video-seek/h264_es_long.dcm" 1 150 25 "$(ZEL_CORPUS)/video-seek/h264_es_interlaced.dcm" 0 150 25

# Each back end's run prints how many tests passed and which were left out, and why.
test-e2e:
	node tests/e2e/run.mjs

# The same suite on the Windows program (tests/e2e/windows-app.mjs), under
# Wine and Xvfb with the stand-in runtime built beside it by make windows.
e2e-windows: windows apt-test-deps host-tests corpus
	ZEL_BACKEND=windows node tests/e2e/run.mjs

bench: build host-tests corpus windows
	@for b in bench/*.mjs; do \
	  case "$$b" in bench/lib-*) continue;; esac; \
	  echo "== $$b"; node "$$b"; \
	done

clean:
	rm -rf $(APP_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) host/out build
