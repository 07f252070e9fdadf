export { Button, type ButtonColor, type ButtonProps, type ButtonSize, type ButtonVariant } from "./Button";
export { Icon, type IconName, type IconProps } from "./Icon";
export { Spinner, type SpinnerColor, type SpinnerProps, type SpinnerSize } from "./Spinner";
