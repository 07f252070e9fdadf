// replaced by the imaging kit's set-up
export function initCornerstone(): void {}
